#pragma once

// Boxes that follow a cell of a saved spreadsheet: what Paste Link, a save of the document, Update
// Now and Break do to the model. The desktop watches the documents' folders and calls these, and
// asks OfferLinkUpdate after the person opens a model; anything else that opens a model (the
// command line, consolidation, printing from the command line) keeps the links as saved.
//
//   Paste Link   reference (link_reference.h) → ReadLinkedFigure → EnterValue → Links += link
//   saved        FollowDocument: each link on it whose figure changed → EnterValue (own undo point)
//   gone         CloseLinks: the links end, their figures stay
//   opened       OfferLinkUpdate: "This model follows N spreadsheet figures. Update them now?"
//
// Messages: "Paste Link Failed - " + reason + line feed + the clipboard's text; later failures
// "Link Error - " + reason + line feed + the reference; a cell that holds no figure when its
// document is saved: the cell's name + " has received invalid data via a link. ...".

#include <string>
#include <string_view>

#include "files/link_reference.h"
#include "model/cell_link.h"

namespace keldray {

class Model;

struct LinkedFigure {
  enum class Kind {
    Figure,    // figure holds it
    NoFigure,  // the cell holds text, an error or nothing: reason says which
    Gone,      // the document is not there
    Failed,    // the document cannot be read: reason says why
  } kind = Kind::Failed;
  double figure = 0;
  std::string reason;
};

// The figure in the cell, read from the saved document as spreadsheets write figures.
LinkedFigure ReadLinkedFigure(const std::string& document, std::string_view sheet, CellRef cell);
LinkReference ReferenceOf(const CellLink& link);

// Links the cell to the clipboard's reference and enters its figure as a typed one. False, after
// the message, when the clipboard names no cell, the document gives no figure or the entry is
// refused; the cell keeps its value.
bool PasteLink(Model& model, int cell, const LinkReferenceRead& clipboard, std::string_view clipboardText);

// A linked document was saved: each of its links whose figure changed enters it.
void FollowDocument(Model& model, const std::string& document);
// A linked document was deleted or renamed away: its links are closed, their figures kept.
void CloseLinks(Model& model, const std::string& document);
// Reads the cell's link now and enters its figure if it differs from the cell's. False after a
// message when it could not.
bool UpdateLink(Model& model, int cell);
// The question asked when a model with links has been opened; Yes updates every link now.
void OfferLinkUpdate(Model& model);
// Typing, pasting or the Links dialog ends the cell's link. True when it had one.
bool BreakLink(Model& model, int cell);
// A model made from others (a rollover, a consolidation) follows nothing: its figures are not the
// documents' any more.
void EndLinks(Model& model);

}  // namespace keldray
