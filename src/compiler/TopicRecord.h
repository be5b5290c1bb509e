#pragma once

#include <string_view>

// One row of a topic list as bank 3 takes it: its texts as the topic file stores them (UTF-8).
// The compiler reads them from MQTT_Set_Topic.xml; the topic room makes them from the cells of
// its lists, so that the compiler knows nothing of those lists.
struct TopicRecord final {
    // The rows a list may hold: the topic step reads and checks as many, and no more compile.
    static constexpr int List_Rows = 1024;

    std::string_view topic{};
    std::string_view templateText{};
    std::string_view mnemonic{}; // a publication's; a subscription has none
};
