/*
 * Builds a lobby row's caption at a size the caller fixes, so the text has to fit the label and
 * not the label the text, and appends it to the row.
 */
#include "game/Client/GUI/Menu/LobbyRow.h"

#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Video/Text.h"

namespace tarsune::client::gui::menu {

orvek::gui::Label* LobbyRow::addCaption(orvek::gui::LayoutContainer& row, const std::string& caption,
                                        const orvek::core::Vector& dimension, unsigned int alignment) {
    orvek::gui::Label* label = row.getFactory().createLabel(orvek::video::Text(""));
    label->setAutoSize(false);
    label->setDimension(dimension);
    label->setAlignment(alignment);
    label->setWordCut(true);
    // Set last, once size, alignment and word cut are in place.
    label->setCaption(orvek::video::Text(caption), true);
    row.addChild(label);
    return label;
}

} // namespace tarsune::client::gui::menu
