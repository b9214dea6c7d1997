#pragma once

#include <string>
#include <vector>

namespace tarvex::cli {

/// File name of the report program, installed beside tarvex-design.
inline constexpr char ReportProgramName[] = "tarvex-report";

/// The report program beside the running program (found through /proc/self/exe), or empty
/// when the running program's path cannot be read.
std::string ReportProgramPath();

/// File name of tarvex-design with the STEP writer, installed beside tarvex-design.
inline constexpr char StepProgramName[] = "tarvex-design-step";

/// The program of that name beside the running program, or empty as ReportProgramPath.
std::string SiblingProgramPath(const char* name);

/// Runs `program` with `arguments` (argv[0] included) as a child, standard streams shared,
/// and waits for it: no shell, so no argument is ever read as shell text. Returns its exit
/// status, or -1 with `problem` set when it could not be started or did not end normally.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string& problem);

}  // namespace tarvex::cli
