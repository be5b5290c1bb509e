#pragma once

// The text table's entries of the broker test.
namespace BrokerTexts {

inline constexpr int Connected = 1900;            // broker, milliseconds
inline constexpr int Connected_Tls = 1901;        // broker, milliseconds, TLS version, cipher
inline constexpr int Not_Started = 1902;          // why
inline constexpr int Name_Not_Resolved = 1903;    // broker, the resolver's words
inline constexpr int Address_Refused = 1904;      // broker
inline constexpr int Nothing_Listening = 1905;    // broker, the system's words
inline constexpr int No_Answer = 1906;            // broker, seconds
inline constexpr int Tls_Expired = 1907;          // broker
inline constexpr int Tls_Not_Yet_Valid = 1908;    // broker
inline constexpr int Tls_Other_Host = 1909;       // broker
inline constexpr int Tls_Unknown_Ca = 1910;       // broker
inline constexpr int Tls_Failed = 1911;           // broker, the TLS library's words
inline constexpr int Certificate_Refused = 1912;  // broker, the broker's alert
inline constexpr int Certificate_Missing = 1913;  // broker
inline constexpr int Bad_User_Or_Password = 1914; // broker
inline constexpr int Not_Authorised = 1915;       // broker
inline constexpr int Client_Id_Rejected = 1916;   // broker
inline constexpr int Protocol_Version = 1917;     // broker
inline constexpr int Broker_Unavailable = 1918;   // broker
inline constexpr int Connection_Lost = 1919;      // broker, why
inline constexpr int Cancelled = 1920;            // broker

inline constexpr int No_Server = 1921;
inline constexpr int Tls_Without_Ca = 1922;
inline constexpr int Tls_Client_Incomplete = 1923;
inline constexpr int Keep_Alive_Raised = 1924; // configured, used
inline constexpr int Long_Client_Id = 1925;    // client id, its bytes

inline constexpr int Ca_Unreadable = 1926;
inline constexpr int Certificate_Unreadable = 1927;
inline constexpr int Key_Unreadable = 1928;
inline constexpr int Key_Mismatch = 1929;

inline constexpr int Cli_Summary = 1930;
inline constexpr int Client_Id = 1931;        // client id
inline constexpr int Client_Id_Chosen = 1932; // when the converter has none

// Server authentication off: the broker's certificate was not checked, and what the CA says.
inline constexpr int Unchecked_No_Ca = 2080;
inline constexpr int Unchecked_Ca_Unreadable = 2081;
inline constexpr int Unchecked_Passes = 2082;
inline constexpr int Unchecked_Fails = 2083;         // the check's outcome in a sentence
inline constexpr int Certificate_Fails_Check = 2084; // broker, the TLS library's words

} // namespace BrokerTexts
