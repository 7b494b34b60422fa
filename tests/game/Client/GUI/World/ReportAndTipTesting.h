#pragma once

// Shared by the cases that photograph the world screen: the turn report and
// the tip open on their own (the report of a fully explored map, the tip of a
// panel just opened) and would cover what a picture is meant to show, so a
// case closes them as a player does and waits until they are gone.

#include <chrono>
#include <functional>

#include "engine/GUI/Button.h"
#include "engine/GUI/MessageType.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/Client/GUI/World/TipPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"

namespace reportandtiptesting {

// Whether no report is shown, fading or waiting to open.
inline bool reportGone(const tarsune::client::gui::world::WorldHUD& hud) {
    const tarsune::client::gui::world::ReportPanel* report = hud.getReportPanel();
    return report == nullptr || (!report->isVisible() && report->getBlendFactor() == 0.0 &&
                                 report->getQueueSize() == 0 && !report->isShowPending());
}

// Whether no tip is shown, fading or waiting to show (a tip of the map that
// waits behind an open window shows only once the window is closed).
inline bool tipGone(const tarsune::client::gui::world::WorldHUD& hud) {
    const tarsune::client::gui::world::TipPanel* tip = hud.getTipPanel();
    return tip == nullptr || (!tip->isVisible() && tip->getBlendFactor() == 0.0 &&
                              tip->getDisplayedTip() == tarsune::client::gui::world::TipPanel::NONE &&
                              !tip->hasTipToShow());
}

inline bool reportAndTipGone(const tarsune::client::gui::world::WorldHUD& hud) {
    return reportGone(hud) && tipGone(hud);
}

// Presses the report's Close while a report is up and the tip's OK while a
// tip is up (each only when asked to close it), running a frame between the
// presses, until what is closed has faded out and nothing of it waits; false
// when that did not happen within the time.
inline bool dismiss(tarsune::client::gui::world::WorldHUD& hud, const std::function<void()>& frame, bool report,
                    bool tip, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    using tarsune::client::gui::world::TipPanel;
    const auto gone = [&] { return (!report || reportGone(hud)) && (!tip || tipGone(hud)); };
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!gone()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        tarsune::client::gui::world::ReportPanel* panel = hud.getReportPanel();
        if (report && panel != nullptr && panel->isVisible()) {
            panel->getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        }
        TipPanel* tips = hud.getTipPanel();
        if (tip && tips != nullptr &&
            (tips->isVisible() || tips->getDisplayedTip() != TipPanel::NONE || tips->hasTipToShow())) {
            tips->getOKButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        }
        frame();
    }
    return true;
}

inline bool dismissReportAndTip(tarsune::client::gui::world::WorldHUD& hud, const std::function<void()>& frame) {
    return dismiss(hud, frame, true, true);
}

} // namespace reportandtiptesting
