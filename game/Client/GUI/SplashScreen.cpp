/*
 * Lays out the splash pictures and a one-line label, then rewrites that label on each update from
 * the newest log message and the loading manager's progress. The same update watches for the end
 * of loading: when loading is complete and the GUI is not yet created, it draws one last frame by
 * hand and calls create() on the GUI root. While the screen is fully transparent, update() does
 * neither.
 */
#include "game/Client/GUI/SplashScreen.h"

#include <cmath>
#include <string>

#include "engine/Core/Alignment.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Progressable.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Painter.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/Data.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/GUIFactory.h"

namespace tarsune::client::gui {

namespace {

using orvek::core::Alignment;
using orvek::core::Vector;

const Vector ZERO(0.0f, 0.0f);
constexpr unsigned int FADE_DURATION = 500;

} // namespace

SplashScreen::SplashScreen(GUI& gui) : orvek::gui::Screen(gui), clientGUI(gui) {
    orvek::gui::GUIFactory& factory = gui.getFactory();
    background = addChild(factory.createImage(ZERO, ZERO, ""));
    background->setAutoSize(false);
    background->setDimension(getDimension());
    background->setTexture("SplashBackground");

    makerLogo = addChild(factory.createImage(ZERO, ZERO, "OrvekStudiosLogo"));
    makerLogo->center();

    auto ownedLogoRow =
        factory.createLayoutContainer(factory.createFlowLayout(Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT));
    logoRow = ownedLogoRow.get();
    auto ownedDistributorLogo = factory.createImage(ZERO, ZERO, "VelmorinLogo");
    distributorLogo = ownedDistributorLogo.get();
    auto ownedPublisherLogo = factory.createImage(ZERO, ZERO, "BrellinGamesLogo");
    publisherLogo = ownedPublisherLogo.get();
    // The row is sized by hand from both logos: their widths plus 4, and the height of the
    // distributor's logo. The sizes are read before the pointers are moved into the row.
    logoRow->setDimension(Vector(publisherLogo->getDimension().getX() + distributorLogo->getDimension().getX() + 4.0f,
                                 distributorLogo->getDimension().getY()));
    logoRow->addChild(std::move(ownedPublisherLogo));
    logoRow->addChild(std::move(ownedDistributorLogo));
    addChild(std::move(ownedLogoRow));
    logoRow->align(Alignment::BOTTOM_RIGHT);
    logoRow->move(Vector(-4.0f, -4.0f));

    infoLabel = addChild(factory.createLabel(orvek::video::Text(" ")));
    infoLabel->setStringStyle("<style minLineHeight='1'/>");
    infoLabel->setAlignment(Alignment::BOTTOM_LEFT);
    infoLabel->align(Alignment::BOTTOM_LEFT);
    infoLabel->move(Vector(4.0f, -4.0f));

    // Starts fully transparent, so update() returns early until blending has raised the factor
    // above 0.
    setBlendFactor(0.0);
    setBlendDuration(FADE_DURATION);
    setProgressive(true);
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::update(unsigned int elapsed) {
    orvek::gui::Screen::update(elapsed);
    if (getBlendFactor() == 0.0) {
        return;
    }
    refresh();
    if (clientGUI.isCreated() || !clientGUI.isLoadingComplete()) {
        return;
    }
    orvek::core::logger.logInfo("Creating GUI ...");
    // The message is logged first because refresh(), called in here, shows the last log line.
    // Drawing by hand puts that line into the window before create() occupies this thread.
    renderImmediate();
    clientGUI.create();
}

void SplashScreen::refresh() {
    std::string line = orvek::core::logger.getLastMessage();
    // The stamp ends at the first "] ": in "[12:00] Loading" it is found at 6, and the text from 8
    // on is "Loading". A line without one is shown whole.
    const std::size_t stamp = line.find("] ");
    if (stamp != std::string::npos) {
        line = line.substr(stamp + 2);
    }
    if (const orvek::core::Progressable* manager = clientGUI.getData()->getLoadingManager()) {
        const double progress = manager->getProgress();
        // A negative progress adds no percentage. 0.456 gives " 46%".
        if (progress >= 0.0) {
            line += " " + orvek::core::toString(static_cast<int>(std::round(progress * 100.0))) + "%";
        }
    }
    infoLabel->setCaption(orvek::video::Text(line), false);
}

void SplashScreen::renderImmediate() {
    refresh();
    orvek::gui::Painter& painter = clientGUI.getPainter();
    painter.clearBuffers();
    render();
    painter.swapBuffers();
}

} // namespace tarsune::client::gui
