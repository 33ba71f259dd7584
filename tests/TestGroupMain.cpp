/*
 * Runs the registered test with the command line and returns its exit code.
 */
#include "TestMain.h"

int main(int argc, char** argv) {
    return zorvan::test::runRegisteredTest(argc, argv);
}
