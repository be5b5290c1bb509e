/*
 * Numbers of the text table's entries for a fleet. Each is passed to TextTable::text to get its
 * text, so changing a value changes which text a message shows. Where an entry is formatted, the
 * code that uses it supplies the values, and their count and order must match the entry.
 */
#pragma once

// The text table's entries of a fleet: its sheet, its make, its check and its units.
namespace FleetTexts {

// The sheet's refusals take the sheet's name, the line and the column first. This one then takes
// the header's name.
inline constexpr int UnknownColumn = 2101;
// Then the repeated name and the column where it first stood.
inline constexpr int TwiceColumn = 2102;
// Then the row's cell count and the header's.
inline constexpr int CellCount = 2103;
inline constexpr int NameEmpty = 2104;
// Then the row's name, the name it clashes with and that name's line.
inline constexpr int NameCase = 2105;
// Then the row's name and the reason, formatted from the file-name problem's own entry.
inline constexpr int NameWindows = 2106;
inline constexpr int UnterminatedQuote = 2107;
inline constexpr int NotText = 2108;
inline constexpr int DefaultOnly = 2109;
// Takes the sheet's name alone, with no line or column.
inline constexpr int NoHeader = 2110;
inline constexpr int Windows1252 = 2111;
// Then the refused cell.
inline constexpr int TopicPrefix = 2112;
inline constexpr int NoTemplate = 2113;
inline constexpr int NoSheet = 2114;
// Takes the path of the link found in the template.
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
// Then the repeated name and the line where it first stood.
inline constexpr int NameTwice = 2126;
inline constexpr int FolderNotMade = 2127;
inline constexpr int FileNotRemoved = 2128;
inline constexpr int Compiled = 2210;
inline constexpr int NotCompiled = 2211;
inline constexpr int CompileCount = 2212;
inline constexpr int CompileStopped = 2213;
inline constexpr int CompileProgress = 2214;

// Entries of the fleet's check.
inline constexpr int UnitWarning = 2170;
inline constexpr int UnitPassed = 2171;
inline constexpr int NotMadeYet = 2172;
inline constexpr int AddressTwice = 2173;
inline constexpr int GatewayOutside = 2174;
inline constexpr int ClientIdTwice = 2175;
inline constexpr int TopicTwice = 2176;
inline constexpr int DifferentCas = 2177;
inline constexpr int CaGroup = 2178;
inline constexpr int CertificateExpires = 2179;
inline constexpr int CertificateExpired = 2180;
inline constexpr int NamesAndAddresses = 2181;
inline constexpr int SubscribesToOthers = 2182;
inline constexpr int CheckCount = 2183;
inline constexpr int NoUnits = 2184;
inline constexpr int CheckCancelled = 2185;

// The fleet's report.
inline constexpr int ReportTitle = 2230; // the fleet's name
inline constexpr int ReportFleet = 2231;
// The report's entries follow; the arguments of the formatted ones are noted beside them.
inline constexpr int ReportCount = 2232; // units, passed, with findings, refused
inline constexpr int ReportUnits = 2233;
inline constexpr int ReportUnitColumn = 2234;
inline constexpr int ReportAddressColumn = 2235;
inline constexpr int ReportClientIdColumn = 2236;
inline constexpr int ReportBrokerColumn = 2237;
inline constexpr int ReportCheckColumn = 2238;
inline constexpr int ReportBanksColumn = 2239;
inline constexpr int ReportTemplateChanges = 2240;
// Shown in the address column when a unit has no address.
inline constexpr int ReportDhcp = 2241;
inline constexpr int ReportWithFindings = 2242;
inline constexpr int ReportNotCompiled = 2243;
inline constexpr int ReportBanksStale = 2244;
// Shown for an empty difference only when every part was compared; otherwise ReportNotCompared is
// shown.
inline constexpr int ReportSameAsTemplate = 2245;
// Formatted with an int: the number of changes past the three shown in the table.
inline constexpr int ReportMoreChanges = 2246; // how many more
inline constexpr int ReportUnitHeading = 2247; // the unit's name
inline constexpr int ReportFindings = 2248;
inline constexpr int ReportNoFindings = 2249;
inline constexpr int ReportRefusedByCheck = 2250; // the refusal
inline constexpr int ReportNote = 2251;           // the note
inline constexpr int ReportCheckCancelled = 2252;
inline constexpr int ReportOfFailedCheck = 2253;
inline constexpr int ReportNotCompared = 2254;

// The fleet window, and its opening from the main window.
inline constexpr int WindowTitle = 2260;
inline constexpr int WindowDescription = 2261;
inline constexpr int UnitHeader = 2262; // then address, client id, broker, checked, compiled
// Lies outside the run of numbers the window's other entries use.
inline constexpr int LastFlashHeader = 2167;
inline constexpr int FilterPlaceholder = 2268;
inline constexpr int FilterHint = 2269;
inline constexpr int Open = 2270;
inline constexpr int OpenHint = 2271;
inline constexpr int Close = 2272;
inline constexpr int CloseHint = 2273;
inline constexpr int Make = 2274;
inline constexpr int MakeHint = 2275;
inline constexpr int Check = 2276;
inline constexpr int CheckHint = 2277;
inline constexpr int CompileAll = 2278;
inline constexpr int CompileAllHint = 2279;
inline constexpr int Report = 2280;
inline constexpr int ReportHint = 2281;
// Lies outside the run of numbers the window's other entries use.
inline constexpr int Cancel = 2032;
inline constexpr int CancelHint = 2282;
inline constexpr int NotChecked = 2283;
inline constexpr int Passed = 2284;
inline constexpr int Refused = 2285;
inline constexpr int Findings = 2286;
inline constexpr int UnitNotMade = 2287;
inline constexpr int NoBanks = 2288;
inline constexpr int BanksCurrent = 2289;
inline constexpr int BanksOlder = 2290;
// Lies outside the run of numbers the window's other entries use.
inline constexpr int NeverFlashed = 2166;
inline constexpr int FlashedTo = 2291;
inline constexpr int SheetChanged = 2292;
inline constexpr int MakeCancelled = 2293;
inline constexpr int OpenFleet = 2294;
inline constexpr int OpenFleetHint = 2295;
inline constexpr int ChooseFleet = 2296;
inline constexpr int SaveReport = 2297;
inline constexpr int HtmlFiles = 2298;
inline constexpr int NotFleet = 2299;

} // namespace FleetTexts
