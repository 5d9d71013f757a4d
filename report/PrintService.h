#pragma once
// The system's print service (CUPS), asked what Qt's printing does not tell.
#include <string>

namespace report {

// Whether the print service answers: a service that is not running lists
// no printer either.
bool PrintServiceAnswers();

// Why the print service did not take the job that was just handed to it on
// this thread, in Portuguese; empty when it took it.
std::string PrintServiceRefusal();

}  // namespace report
