# Sourced by the scripts that build, from the source root. zorvan_configure BUILD_DIR BUILD_TYPE
# [CMAKE ARGS...] configures BUILD_DIR with Ninja, through ccache when it is installed; extra CMake
# arguments may also come from $ZORVAN_CMAKE_ARGS (e.g. the build-speed options of
# cmake/ZorvanBuild.cmake).
#
# ccache: paths are taken relative to the source root and the working directory is not hashed, so
# every clone folder shares one cache (CCACHE_DIR from the environment is respected); the sloppiness
# lets ccache keep compiles that use a precompiled header.
export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

zorvan_configure() {
    local dir=$1 type=$2
    shift 2
    local args=(-S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type")
    if command -v ccache >/dev/null 2>&1; then
        args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    # shellcheck disable=SC2206 # word splitting wanted
    args+=(${ZORVAN_CMAKE_ARGS:-})
    cmake "${args[@]}" "$@" >/dev/null
}
