#pragma once

// The text table's entries of a fleet: its sheet, its make and its units.
namespace FleetTexts {

inline constexpr int UnknownColumn = 2101;
inline constexpr int TwiceColumn = 2102;
inline constexpr int CellCount = 2103;
inline constexpr int NameEmpty = 2104;
inline constexpr int NameCase = 2105;
inline constexpr int NameWindows = 2106;
inline constexpr int UnterminatedQuote = 2107;
inline constexpr int NotText = 2108;
inline constexpr int DefaultOnly = 2109;
inline constexpr int NoHeader = 2110;
inline constexpr int Windows1252 = 2111;
inline constexpr int TopicPrefix = 2112;
inline constexpr int NoTemplate = 2113;
inline constexpr int NoSheet = 2114;
inline constexpr int Link = 2115;
inline constexpr int Made = 2116;
inline constexpr int Refreshed = 2117;
inline constexpr int Unchanged = 2118;
inline constexpr int EditsKept = 2119;
inline constexpr int CheckRefused = 2120;
inline constexpr int WithoutRow = 2121;
inline constexpr int EditsReplaced = 2122;
inline constexpr int NotMade = 2123;
inline constexpr int Count = 2124;
inline constexpr int Removed = 2125;
inline constexpr int NameTwice = 2126;
inline constexpr int FolderNotMade = 2127;
inline constexpr int FileNotRemoved = 2128;
inline constexpr int Compiled = 2210;
inline constexpr int NotCompiled = 2211;
inline constexpr int CompileCount = 2212;
inline constexpr int CompileStopped = 2213;
inline constexpr int NoUnits = 2214;
inline constexpr int CompileProgress = 2215;

} // namespace FleetTexts
