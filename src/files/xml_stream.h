#pragma once

// Streaming XML through expat for the spreadsheet readers. Names reach the handler without their
// namespace (the formats' prefixes vary between producers; their local names do not). A document
// that declares a DOCTYPE or entities is refused before any expansion: spreadsheets need neither,
// and entity expansion is how a few bytes of XML become gigabytes.

#include <optional>
#include <string_view>

#include "files/workbook_parts.h"

struct XML_ParserStruct;

namespace keldray::workbook {

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // attributes: name, value, name, value, ..., null, as expat gives them (names with namespace).
  virtual void Start(std::string_view name, const char** attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view) {}

  // Set by a handler to stop the parse: done when it has what it came for, failure when not.
  bool done = false;
  std::optional<Failure> failure;
};

// The value of the attribute of that local name, in any namespace but LibreOffice's calcext (which
// repeats office attributes with its own meaning); nothing when absent.
std::optional<std::string_view> Attribute(const char** attributes, std::string_view localName);

class XmlStream {
 public:
  explicit XmlStream(XmlHandler& handler);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  // Parses the next chunk; false once the parse has ended, by the handler or by an error.
  bool Feed(std::string_view chunk);
  // Ends the document: the result of the whole parse (the handler's failure, or Damaged for XML
  // that is not well-formed or cut short). partName names the part in messages.
  std::optional<Failure> Finish(std::string_view partName);

 private:
  friend struct XmlCallbacks;
  XML_ParserStruct* parser_;
  XmlHandler& handler_;
  bool refused_ = false;  // a DOCTYPE or an entity
  bool ended_ = false;
  std::size_t sinceTagEnd_ = 0;  // bytes since the last '>'
  int depth_ = 0;
};

}  // namespace keldray::workbook
