#pragma once

#include "JsonUtil.h"

#include <QByteArray>
#include <QDateTime>

#include <string>
#include <string_view>

namespace zorvan::demo {

class DemoStore;

// The answer of "/admin/traffic" at `now` (the caller has moved the store's traffic on to `now`):
// the summary, the time of the data, the nodes that did not answer and every client the VPN panels
// have seen, online ones first, then by traffic.
//
// The service sends trafficAnswerText: the same bytes as trafficAnswerJson(...).dump(), written
// straight into one buffer (20,000 clients spent most of their answer's time in building and
// dumping the tree). The tree stays as the reference that the tests compare the text with.
QByteArray trafficAnswerText(DemoStore& store, const QDateTime& now);
Json trafficAnswerJson(DemoStore& store, const QDateTime& now);

// Appends `utf8` as a JSON string, escaped as nlohmann's dump() escapes it (no ASCII-only output):
// quote, backslash and the control characters; \b \f \n \r \t by name, the others as \u00xx.
void appendJsonString(std::string& out, std::string_view utf8);

} // namespace zorvan::demo
