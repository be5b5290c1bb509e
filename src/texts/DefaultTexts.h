#pragma once

#include <span>

// The default English texts, compiled in from default_texts.tsv; entries not listed there hold a
// single blank.
namespace DefaultTexts {

struct Entry {
    int number;
    const char8_t* text;
};

// In rising number order.
std::span<const Entry> entries();

} // namespace DefaultTexts
