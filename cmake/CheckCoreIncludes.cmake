# Fails when a core source includes a QtWidgets or QtGui header or libmosquitto's header, when a
# source outside src/shell includes a header of src/shell (the main window sits above every
# subsystem it opens), when a source of src/widgets includes a subsystem's header (the windows'
# shared parts know no subsystem), or when a subsystem below src/configuration, its windows
# included, includes a header of src/configuration (the configuration as a whole sits above them),
# or when a source of src/compiler includes a header of src/mqtt.
# Run with -DSOURCES=... (core) -DWINDOW_SOURCES=... (TF* files) -DWIDGET_SOURCES=...
# (src/widgets) -DSTAMP=...; each list may be empty.

# kt_check_includes(PATTERN MESSAGE [IN LIST] [ONLY REGEX] [EXCEPT REGEX]): fails with MESSAGE and
# the offending lines when a source of LIST (SOURCES when none is named) has a line matching
# PATTERN; only sources matching ONLY and none matching EXCEPT are read.
function(kt_check_includes pattern message)
  cmake_parse_arguments(KT "" "IN;ONLY;EXCEPT" "" ${ARGN})
  if(NOT KT_IN)
    set(KT_IN SOURCES)
  endif()
  set(offenders "")
  foreach(source IN LISTS ${KT_IN})
    if((KT_ONLY AND NOT source MATCHES "${KT_ONLY}") OR (KT_EXCEPT AND source MATCHES "${KT_EXCEPT}"))
      continue()
    endif()
    file(STRINGS ${source} lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
      list(APPEND offenders "${source}: ${line}")
    endforeach()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "${message}:\n  ${text}")
  endif()
endfunction()

kt_check_includes(
  "#[ \t]*include[ \t]*[<\"](QtWidgets/|QtGui/|QWidget|QDialog|QMainWindow|QMessageBox|QTableView|QTableWidget|QLineEdit|QPushButton|QToolButton|QLabel|QComboBox|QCheckBox|QApplication|QListWidget|QFileDialog|QPainter|QIcon|QPixmap)"
  "The core must not include widget or GUI headers")
# libmosquitto is linked by kt40512_mqtt_link alone: a program that never talks to a broker does
# not load it.
kt_check_includes("#[ \t]*include[ \t]*[<\"]mosquitto"
  "The core must not include libmosquitto (kt40512_mqtt_link does)")
kt_check_includes("#[ \t]*include[ \t]*\"shell/" "Only src/shell includes the headers of src/shell"
  EXCEPT "/src/shell/")
# A window part that draws one subsystem's data lives in that subsystem's folder, named TF*.
kt_check_includes(
  "#[ \t]*include[ \t]*\"(iodd|iolink|mqtt|parameters|compiler|update|configuration|report|shell|sim)/"
  "src/widgets must not include the headers of a subsystem (a window part of one subsystem lives in its folder as a TF* file)"
  IN WIDGET_SOURCES)
# What a subsystem's window needs of the whole configuration, its caller hands in. shell/, cli/,
# report/ and fleet/ ask the configuration by design.
set(below_configuration "/src/(iodd|iolink|mqtt|parameters|compiler|update|texts|common|state|sim)/")
foreach(sources IN ITEMS SOURCES WINDOW_SOURCES)
  kt_check_includes("#[ \t]*include[ \t]*\"configuration/"
    "The subsystems below src/configuration must not include its headers"
    IN ${sources} ONLY "${below_configuration}")
endforeach()
# The topic room hands the compiler its rows as the compiler's own records: the arrow runs from
# mqtt/ to compiler/ only.
kt_check_includes("#[ \t]*include[ \t]*\"mqtt/"
  "src/compiler must not include the headers of src/mqtt (the topic room hands it TopicRecords)"
  ONLY "/src/compiler/")
file(TOUCH ${STAMP})
