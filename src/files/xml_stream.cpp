/*
 * Runs an expat namespace-aware parser over a part that arrives in chunks, and passes each element
 * start, element end and text run to an XmlHandler with the namespace removed from names. The
 * XmlCallbacks functions reach the stream through the parser's user data. They count nesting depth
 * and stop the parser once the handler sets done or failure, or once a DOCTYPE or entity
 * declaration appears. Feed first checks each chunk for long runs without a '>' and then hands it
 * to expat in pieces. Finish must come last: it closes the document and turns the stream's flags
 * into a single result.
 */
#include "files/xml_stream.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace keldray::workbook {

namespace {

// Separates a namespace from the local name in the names expat gives.
constexpr char kNamespaceSeparator = '\x01';

// Splits at the last separator, so "uri\x01sheet" gives "sheet"; a name with no namespace is
// returned whole.
std::string_view LocalName(const char* name) {
  const char* separator = std::strrchr(name, kNamespaceSeparator);
  return separator != nullptr ? separator + 1 : name;
}

}  // namespace

// Walks the null-terminated name/value pairs and returns the first value whose local name matches.
// It skips any attribute whose full name contains "calcext" anywhere, including in its namespace
// URI. The view points into expat's attribute array, so it should not be kept past the Start call
// that received it.
std::optional<std::string_view> Attribute(const char** attributes, std::string_view localName) {
  for (const char** a = attributes; a[0] != nullptr; a += 2) {
    if (LocalName(a[0]) == localName && std::strstr(a[0], "calcext") == nullptr) return std::string_view(a[1]);
  }
  return std::nullopt;
}

struct XmlCallbacks {
  static XmlStream& Self(void* data) { return *static_cast<XmlStream*>(data); }
  // XML_FALSE stops the parse for good rather than suspending it, so once the handler has its
  // answer no later Feed can resume parsing.
  static void StopIfAsked(XmlStream& s) {
    if (s.handler_.done || s.handler_.failure) XML_StopParser(s.parser_, XML_FALSE);
  }
  static void Start(void* data, const char* name, const char** attributes) {
    XmlStream& s = Self(data);
    // The depth is counted before the handler is called, so an element past kMaxXmlDepth never
    // reaches the handler; stopping makes XML_Parse fail, which Feed records in ended_.
    if (++s.depth_ > kMaxXmlDepth) {
      s.handler_.failure = Damaged("its XML nests elements more than " + std::to_string(kMaxXmlDepth) + " deep");
      XML_StopParser(s.parser_, XML_FALSE);
      return;
    }
    s.handler_.Start(LocalName(name), attributes);
    StopIfAsked(s);
  }
  static void End(void* data, const char* name) {
    XmlStream& s = Self(data);
    --s.depth_;
    s.handler_.End(LocalName(name));
    StopIfAsked(s);
  }
  // expat may deliver one text run in several calls, so a handler can receive the same text in
  // pieces.
  static void Text(void* data, const char* text, int length) {
    XmlStream& s = Self(data);
    s.handler_.Text(std::string_view(text, static_cast<std::size_t>(length)));
    StopIfAsked(s);
  }
  // The refused_ flag lets Finish report declared entities instead of a generic well-formedness
  // error, and the stop comes at the declaration itself.
  static void Refuse(void* data) {
    XmlStream& s = Self(data);
    s.refused_ = true;
    XML_StopParser(s.parser_, XML_FALSE);
  }
  static void Doctype(void* data, const char*, const char*, const char*, int) { Refuse(data); }
  static void Entity(void* data, const char*, int, const char*, int, const char*, const char*, const char*,
                     const char*) {
    Refuse(data);
  }
};

// Namespace mode makes expat join each URI and local name with kNamespaceSeparator, which
// LocalName splits again; the stream's own address is the user data every callback casts back.
XmlStream::XmlStream(XmlHandler& handler)
    : parser_(XML_ParserCreateNS(nullptr, kNamespaceSeparator)), handler_(handler) {
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, &XmlCallbacks::Start, &XmlCallbacks::End);
  XML_SetCharacterDataHandler(parser_, &XmlCallbacks::Text);
  XML_SetStartDoctypeDeclHandler(parser_, &XmlCallbacks::Doctype);
  XML_SetEntityDeclHandler(parser_, &XmlCallbacks::Entity);
}

XmlStream::~XmlStream() { XML_ParserFree(parser_); }

// Measures the bytes between '>' marks across chunk boundaries before expat sees any of them: a
// chunk whose last '>' sits 10 bytes before its end carries 9 bytes into sinceTagEnd_ for the next
// chunk.
bool XmlStream::Feed(std::string_view chunk) {
  if (ended_) return false;
  for (std::size_t at = 0;;) {
    const std::size_t close = chunk.find('>', at);
    sinceTagEnd_ += (close == std::string_view::npos ? chunk.size() : close) - at;
    if (sinceTagEnd_ > kMaxXmlRunBytes) {
      // Setting the handler's failure makes Finish report TooLarge rather than a parse error; the
      // shift by 20 turns the byte limit into megabytes.
      handler_.failure = TooLarge("a stretch of XML of more than " + std::to_string(kMaxXmlRunBytes >> 20) +
                                  " MB without a tag's end");
      ended_ = true;
      return false;
    }
    if (close == std::string_view::npos) break;
    sinceTagEnd_ = 0;
    at = close + 1;
  }
  // expat takes int lengths; chunks come from a 64 KB buffer, but keep it true for any caller.
  while (!chunk.empty()) {
    // Pieces of at most 1 MB keep the int cast in range, and XML_FALSE tells expat more input may
    // follow.
    const std::size_t piece = std::min<std::size_t>(chunk.size(), 1 << 20);
    // Any status other than OK ends the stream, whether the cause is bad XML or a stop asked for
    // by a callback; from then on Feed returns false without parsing.
    if (XML_Parse(parser_, chunk.data(), static_cast<int>(piece), XML_FALSE) != XML_STATUS_OK) {
      ended_ = true;
      return false;
    }
    chunk.remove_prefix(piece);
  }
  return true;
}

// The final call with XML_TRUE lets expat detect a document cut short. The checks run in a fixed
// order: handler failure, then done (a stop by the handler is no error even though XML_Parse
// failed), then refused_, and only then expat's own error and line.
std::optional<Failure> XmlStream::Finish(std::string_view partName) {
  if (!ended_ && XML_Parse(parser_, nullptr, 0, XML_TRUE) != XML_STATUS_OK) ended_ = true;
  if (handler_.failure) return handler_.failure;
  if (handler_.done) return std::nullopt;
  if (refused_)
    return Damaged("its part " + std::string(partName) + " declares XML entities, which spreadsheets never do");
  if (!ended_) return std::nullopt;
  return Damaged("its part " + std::string(partName) + " is not well-formed XML (" +
                 XML_ErrorString(XML_GetErrorCode(parser_)) + " at line " +
                 std::to_string(XML_GetCurrentLineNumber(parser_)) + ")");
}

}  // namespace keldray::workbook
