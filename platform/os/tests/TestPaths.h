#pragma once
// Where a test finds its fixtures, helper scripts and the programs of the build: paths are given
// relative to the source root or to the build root, and the test launcher names both roots in
// the environment (VESK_SOURCE_DIR, VESK_BINARY_DIR). The test programs so compile the same in
// every checkout, and the compiler cache serves a clone in another folder.

#include <cstdlib>
#include <string>

namespace vesk_test {

// <root named by the variable>/<relative>; without the variable, the path relative to the
// current folder (a test run by hand names the roots itself).
inline std::string rootedPath(const char* variable, const std::string& relative) {
    const char* root = std::getenv(variable);
    return root && *root ? std::string(root) + "/" + relative : relative;
}

// A file or folder of the source tree, e.g. sourcePath("docs/design.md").
inline std::string sourcePath(const std::string& relative) {
    return rootedPath("VESK_SOURCE_DIR", relative);
}

// A file or folder of the build tree, e.g. binaryPath("bin/plugins/libRestiv.so").
inline std::string binaryPath(const std::string& relative) {
    return rootedPath("VESK_BINARY_DIR", relative);
}

} // namespace vesk_test
