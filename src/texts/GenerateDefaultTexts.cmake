# Writes the C++ table of the default English texts from default_texts.tsv.
# Run with -DTSV=<tsv> -DOUTPUT=<cpp> -DTEXT_COUNT=<n>.
#
# The TSV is read as one string and cut at line ends by hand: file(STRINGS) and list iteration
# would split texts at ";" and mangle "[" and "]". file(READ) drops the CR of a CR LF, so a TSV
# saved with Windows line ends reads the same. A text the English.lng writer could not give back
# as it stands fails the build here rather than in a translator's file.
file(READ "${TSV}" content)
string(LENGTH "${content}" length)

set(pilcrow "¶")
set(entries "")
set(previous -1)
set(line_number 0)
set(position 0)
while(position LESS length)
  string(SUBSTRING "${content}" ${position} -1 rest)
  string(FIND "${rest}" "\n" line_length)
  if(line_length LESS 0)
    string(LENGTH "${rest}" line_length)
  endif()
  string(SUBSTRING "${rest}" 0 ${line_length} line)
  math(EXPR position "${position} + ${line_length} + 1")
  math(EXPR line_number "${line_number} + 1")
  if(line STREQUAL "")
    continue()
  endif()

  string(FIND "${line}" "\t" tab)
  if(tab LESS 1)
    message(FATAL_ERROR "${TSV}:${line_number}: expected <number><TAB><text>")
  endif()
  string(SUBSTRING "${line}" 0 ${tab} number)
  math(EXPR text_start "${tab} + 1")
  string(SUBSTRING "${line}" ${text_start} -1 text)
  if(NOT number MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${TSV}:${line_number}: \"${number}\" is not a number")
  endif()
  math(EXPR number "${number}")
  if(number GREATER_EQUAL TEXT_COUNT)
    message(FATAL_ERROR "${TSV}:${line_number}: number ${number} is not below ${TEXT_COUNT}")
  endif()
  if(number LESS_EQUAL previous)
    message(FATAL_ERROR "${TSV}:${line_number}: numbers must rise; ${number} follows ${previous}")
  endif()
  set(previous ${number})
  if(text STREQUAL "")
    message(FATAL_ERROR "${TSV}:${line_number}: entry ${number} has no text")
  endif()
  string(FIND "${text}" "\r" cr)
  string(FIND "${text}" "${pilcrow}" mark)
  string(FIND "${text}" "/#/" remark)
  if(cr GREATER_EQUAL 0 OR mark GREATER_EQUAL 0 OR remark GREATER_EQUAL 0)
    message(FATAL_ERROR
      "${TSV}:${line_number}: entry ${number} holds a carriage return, a pilcrow or \"/#/\", "
      "which a language file cannot carry")
  endif()
  string(FIND "${text}" ")kt\"" delimiter)
  if(delimiter GREATER_EQUAL 0)
    message(FATAL_ERROR "${TSV}:${line_number}: entry ${number} holds the sequence )kt\"")
  endif()
  string(APPEND entries "    {${number}, u8R\"kt(${text})kt\"},\n")
endwhile()

if(entries STREQUAL "")
  message(FATAL_ERROR "${TSV} holds no entries")
endif()

file(WRITE "${OUTPUT}"
  "// Generated from default_texts.tsv by GenerateDefaultTexts.cmake; edit the TSV.\n"
  "#include \"texts/DefaultTexts.h\"\n"
  "#include \"texts/TextTable.h\"\n\n"
  "#include <iterator>\n\n"
  "namespace DefaultTexts {\n\n"
  "namespace {\n"
  "constexpr Entry table[] = {\n"
  "${entries}"
  "};\n"
  "static_assert(table[std::size(table) - 1].number < TextTable::Text_Count);\n"
  "} // namespace\n\n"
  "std::span<const Entry> entries()\n{\n    return table;\n}\n\n"
  "} // namespace DefaultTexts\n")
