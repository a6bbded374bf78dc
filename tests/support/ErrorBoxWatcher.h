// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Watches for the application's modal error box while a test works the program,
// records what it showed and closes it with its OK button, as a user would.
class ErrorBoxWatcher {
public:
    struct Box {
        std::string title;
        std::string text;
        bool errorIcon = false;
        std::vector<std::string> buttons;
    };

    ErrorBoxWatcher();
    ~ErrorBoxWatcher();
    const std::vector<Box>& Boxes() const { return FBoxes; }

private:
    void Poll();
    std::vector<Box> FBoxes;
    class QTimer* FTimer;
};
