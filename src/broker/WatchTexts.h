#pragma once

// The live check's entries of the text table.
namespace WatchTexts {

inline constexpr int Seen_On_Broker = 1961;
inline constexpr int Broker = 1962;
inline constexpr int Client_Id = 1963;
inline constexpr int Watched = 1964; // from, to, seconds
inline constexpr int Row = 1965;
inline constexpr int Topic = 1966;
inline constexpr int Count = 1967;
inline constexpr int Last_Value = 1968;
inline constexpr int Scaled_Value = 1969;
inline constexpr int Last_Seen = 1970;
inline constexpr int Flags = 1971;
inline constexpr int Silent = 1972;          // period in ms
inline constexpr int Does_Not_Decode = 1973; // messages
inline constexpr int Out_Of_Range = 1974;    // messages, lowest, highest
inline constexpr int Retained_Differs = 1975;
inline constexpr int Not_Seen = 1976;
inline constexpr int Seconds_Ago = 1977; // seconds
inline constexpr int Never = 1978;
inline constexpr int Will = 1979;
inline constexpr int Connection = 1980;
inline constexpr int Strangers = 1981;
inline constexpr int More_Strangers = 1982; // topics left out
inline constexpr int Nothing_Flagged = 1983;
inline constexpr int Something_Flagged = 1984; // topics flagged, topics, other topics
inline constexpr int Command_Summary = 1985;
inline constexpr int Bad_Seconds = 1986;       // most
inline constexpr int Not_A_Saved_Check = 1987; // file
inline constexpr int Not_Connected = 1988;     // outcome
inline constexpr int Connection_Lost = 1989;   // outcome
inline constexpr int Watching = 1990;          // broker, client id, seconds
inline constexpr int Retained_Judged = 1991;

} // namespace WatchTexts
