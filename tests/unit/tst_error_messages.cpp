/*
 * Checks three helpers that turn a failure held as a std::exception_ptr into message text, using
 * one shared table of failures. detailOrFallback and extractApiErrorMessage must give the same
 * text on every row. userApiError may differ from them only where the userRule column says so: the
 * StateError row, where the exception's own message is expected.
 */
#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"

#include <QTest>

using namespace zorvan;

namespace {
// Wraps a Status-kind HttpError for a GET of "/x" as an exception_ptr, so that rows differ only in
// status code and JSON body.
std::exception_ptr httpFailure(int status, Json body) {
    return std::make_exception_ptr(
        HttpError(HttpError::Kind::Status, "GET", "/x", status, std::move(body), "failed"));
}
} // namespace

class TestErrorMessages : public QObject {
    Q_OBJECT
private slots:
    void messageRule_data() {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("detailRule");
        QTest::addColumn<QString>("userRule");

        // Only a string "detail" inside an object body counts as the message. The rows with a
        // list, a number, a non-object body and no body all expect the fallback.
        QTest::newRow("detail string") << httpFailure(400, Json{{"detail", "Код неверный"}}) << "Код неверный"
                                       << "Код неверный";
        // An empty detail string is expected back as it is, empty, rather than replaced by the
        // fallback.
        QTest::newRow("empty detail") << httpFailure(400, Json{{"detail", ""}}) << ""
                                      << "";
        QTest::newRow("detail list") << httpFailure(422, Json{{"detail", Json::array({"a"})}}) << "fallback"
                                     << "fallback";
        QTest::newRow("detail number") << httpFailure(400, Json{{"detail", 5}}) << "fallback"
                                       << "fallback";
        QTest::newRow("body not object") << httpFailure(500, Json::array({1})) << "fallback"
                                         << "fallback";
        QTest::newRow("no body") << httpFailure(502, Json()) << "fallback"
                                 << "fallback";
        QTest::newRow("timeout") << std::make_exception_ptr(HttpError(HttpError::Kind::Timeout, "GET", "/x",
                                                                      0, Json(), "timeout"))
                                 << "fallback"
                                 << "fallback";
        // The only row whose columns differ: userApiError passes the StateError's text through,
        // while both detail helpers still give the fallback.
        QTest::newRow("state failure")
            << std::make_exception_ptr(StateError("Сервер не вернул ссылку на оплату")) << "fallback"
            << "Сервер не вернул ссылку на оплату";
        QTest::newRow("parse failure")
            << std::make_exception_ptr(ParseError("x.y: expected a string")) << "fallback"
            << "fallback";
        QTest::newRow("other exception") << std::make_exception_ptr(std::runtime_error("boom")) << "fallback"
                                         << "fallback";
    }
    void messageRule() {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, detailRule);
        QFETCH(QString, userRule);
        // All three helpers get the same fallback, so a row expecting "fallback" proves that
        // helper chose the fallback branch.
        QCOMPARE(detailOrFallback(failure, "fallback"), detailRule);
        QCOMPARE(extractApiErrorMessage(failure, "fallback"), detailRule);
        QCOMPARE(userApiError(failure, "fallback"), userRule);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestErrorMessages)
#include "tst_error_messages.moc"
