#pragma once

// The simulator's entries of the text table.
namespace SimTexts {

inline constexpr int Bank_Not_Verified = 1800; // file, failing check
inline constexpr int Bank_Unreadable = 1801;   // file
inline constexpr int No_Client_Id = 1802;
inline constexpr int Keep_Alive_Raised = 1803; // given, used
inline constexpr int No_Broker = 1804;         // broker, tries, reason
inline constexpr int Broker_Refused = 1805;    // broker, reason
inline constexpr int Tls_Without_Ca = 1806;
inline constexpr int Tls_Unusable = 1807;        // reason
inline constexpr int Template_Mismatch = 1808;   // topic
inline constexpr int Value_Not_Converted = 1809; // value, type, length
inline constexpr int Unknown_Command = 1810;     // line
inline constexpr int Outside_Area = 1811;        // position, length
inline constexpr int Will_Without_Topic = 1812;
inline constexpr int Bad_Broker_Address = 1813;    // text
inline constexpr int Client_Not_Started = 1814;    // reason
inline constexpr int Process_Data_Out_Item = 1815; // number from 1
inline constexpr int Unknown_Data_Type = 1816;     // code
inline constexpr int No_Configuration = 1817;      // folder
inline constexpr int Tls_Client_Incomplete = 1818;
inline constexpr int Tls_Failed = 1819;       // broker, reason
inline constexpr int Payload_Too_Long = 1820; // payload bytes, limit, topic
inline constexpr int Command_Too_Long = 1821; // line bytes, limit
inline constexpr int Quote_Cut = 1822;        // start of the text, its whole length in bytes

} // namespace SimTexts
