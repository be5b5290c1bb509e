#pragma once

#include "report/ReportDocument.h"

#include <QByteArray>

// The HTML form of a report: one UTF-8 page that stands alone (its style inline, its pictures as
// data URLs, nothing fetched from elsewhere and no script), which prints on A4 with table heads
// repeated and no row split. The markup is also well-formed XML.
namespace ReportHtml {

QByteArray document(const ReportDocument& report);

} // namespace ReportHtml
