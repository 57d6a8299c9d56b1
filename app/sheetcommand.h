// "namfindel --blatt ART UEBUNG.ueb ZIEL.pdf": a sheet of an exercise written as a PDF file
// without a window, one German line per step.
#pragma once

#include <cstdio>

class Folders;
namespace commandline {
struct Request;
}

namespace sheetcommand {

// Runs the request (its action is Sheet) with the pictures read below `folders`; needs a
// QGuiApplication, on any platform. Returns the exit code: 0, or 2 with a message on `err`.
int run(const commandline::Request& request, const Folders& folders, std::FILE* out, std::FILE* err);

} // namespace sheetcommand
