# Fails when a core source includes a QtWidgets or QtGui header or libmosquitto's header, or when
# a source outside src/shell includes a header of src/shell (the main window sits above every
# subsystem it opens).
# Run with -DSOURCES=... -DSTAMP=...

# kt_check_includes(PATTERN MESSAGE [EXCEPT REGEX]): fails with MESSAGE and the offending lines
# when a source (other than those matching EXCEPT) has a line matching PATTERN.
function(kt_check_includes pattern message)
  cmake_parse_arguments(KT "" "EXCEPT" "" ${ARGN})
  set(offenders "")
  foreach(source IN LISTS SOURCES)
    if(KT_EXCEPT AND source MATCHES "${KT_EXCEPT}")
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
file(TOUCH ${STAMP})
