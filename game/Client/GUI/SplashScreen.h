#pragma once

#include "engine/GUI/Screen.h"

namespace orvek::gui {
class Image;
class Label;
class LayoutContainer;
}

namespace tarsune::client::gui {

class GUI;

// The first screen: a background picture, the maker's logo in the middle,
// the publisher's and the distributor's logos in the lower right corner and
// one line of loading progress in the lower left corner. When the loading
// thread is done it has the GUI root create the other screens, then fades
// out above the menu screen.
class SplashScreen : public orvek::gui::Screen {
public:
    explicit SplashScreen(GUI& gui);
    ~SplashScreen() override;

    void update(unsigned int elapsed) override;
    // The newest log line without its time stamp and the percentage of the
    // resource folder now loading.
    void refresh();
    // Draws this screen into the window at once.
    void renderImmediate();

    orvek::gui::Label* getInfoLabel() const { return infoLabel; }
    GUI& getGUI() const { return clientGUI; }

private:
    orvek::gui::Image* background;
    orvek::gui::Label* infoLabel;
    orvek::gui::Image* publisherLogo;
    orvek::gui::Image* makerLogo;
    orvek::gui::LayoutContainer* logoRow;
    orvek::gui::Image* distributorLogo;
    GUI& clientGUI;
};

} // namespace tarsune::client::gui
