#pragma once
// What danfe-pdf and dacte-pdf share: the platform they run on, the folder
// they write into, made with its missing parents, and their messages, which
// the program holds as Windows-1252 text, written to the terminal in UTF-8.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rtl/Cp1252.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"

namespace tools {

// The tools show no window: on a machine without a display (a server), and
// unless the user chose a platform, Qt's offscreen platform, so that they
// print there as on a desktop instead of stopping for want of a display.
// Called before the application object is made.
inline void UseOffscreenWithoutDisplay()
{
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    if (unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Makes the output folder (a path's bytes) when it does not exist.
inline void MakeOutputFolder(const std::string& folder)
{
    if (folder.empty() || rtl::DirectoryExists(folder))
        return;
    if (!rtl::ForceDirectories(folder) || !rtl::DirectoryExists(folder))
        throw rtl::Exception("Não foi possível criar a pasta " + rtl::PathToText(folder));
}

// A message of the program's own (Windows-1252) on standard error, in UTF-8.
inline void PrintMessage(const std::string& message)
{
    std::fprintf(stderr, "%s\n", rtl::AnsiToUtf8(message).c_str());
}

}  // namespace tools
