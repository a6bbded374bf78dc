// SPDX-License-Identifier: MIT
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;

// Gives a test a working folder of its own and returns to the earlier one afterwards, with helpers
// that read and write whole files as bytes.
TempDir::TempDir() : FPrevious(fs::current_path().string()) {
    std::string pattern = (fs::temp_directory_path() / "qvtest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
    fs::current_path(FPath);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The folder is left before it is deleted, and the error code keeps the destructor from
    // throwing.
    fs::current_path(FPrevious, ignored);
    fs::remove_all(FPath, ignored);
}

std::string ReadBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Fixture(const std::string& name) {
    return std::string(QV_FIXTURES) + "/" + name;
}
