#pragma once
// The program files of the suite, as a program switch names them.

#include <string_view>

namespace zo::program_file {

inline constexpr std::string_view Vadoz = "VADOZ.EXE";
inline constexpr std::string_view Plotrix = "PLOTRIX.EXE";
inline constexpr std::string_view Keyin = "KEYIN.EXE";
inline constexpr std::string_view Lister = "LISTER.EXE";
inline constexpr std::string_view Amendr = "AMENDR.EXE";
inline constexpr std::string_view Pruner = "PRUNER.EXE";
inline constexpr std::string_view Setvals = "SETVALS.EXE";
inline constexpr std::string_view Guidem = "GUIDEM.EXE";
inline constexpr std::string_view Guidex = "GUIDEX.EXE";
inline constexpr std::string_view Taskruna = "TASKRUNA.EXE";

}  // namespace zo::program_file
