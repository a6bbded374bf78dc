// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A fresh folder that is the current working directory for one test, removed
// with everything in it afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return FPath; }
    std::string File(const std::string& name) const { return FPath + "/" + name; }

private:
    std::string FPath;
    std::string FPrevious;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string Fixture(const std::string& name);
