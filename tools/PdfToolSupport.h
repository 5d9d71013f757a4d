#pragma once
// What danfe-pdf and dacte-pdf share: the folder they write into, made with
// its missing parents, and their messages, which the program holds as
// Windows-1252 text, written to the terminal in UTF-8.
#include <cstdio>
#include <string>

#include "rtl/Cp1252.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"

namespace tools {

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
