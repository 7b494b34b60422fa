// The labelled rows of the client's forms (log-in, new account, direct
// connect, the lobby's world parameters, the settings pages): each is one
// labelled row, its caption first and its control second, where its form
// puts them.

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Core/Alignment.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/CheckBox.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/PercentageSlider.h"
#include "engine/GUI/TextBox.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/Account/CreateAccountPanel.h"
#include "game/Client/GUI/Account/LoginPanel.h"
#include "game/Client/GUI/LabeledRow.h"
#include "game/Client/GUI/Menu/CheckBox.h"
#include "game/Client/GUI/Menu/DirectConnectPanel.h"
#include "game/Client/GUI/Menu/DropList.h"
#include "game/Client/GUI/Menu/GameLobbyPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/Menu/TextBox.h"
#include "game/Client/GUI/Menu/WorldParametersContainer.h"
#include "game/Client/GUI/SettingsPanel.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"

namespace {

using clientguitesting::Shell;
using orvek::core::Alignment;
using orvek::core::Vector;
using tarsune::client::gui::LabeledRow;
using tarsune::client::gui::SettingsPanel;

// One expected row: the control is the live widget to start from, the other fields are what it,
// its caption and the labelled row around it must show. The test fills it from brace lists, so the
// order of the fields matters; gap, row and label share a type, and swapping two of them would
// still compile.
struct Row {
    std::string name;
    orvek::gui::Component* control;
    std::string caption;
    Vector gap;
    Vector row;
    Vector label;
    unsigned int alignment;
    Vector controlDimension;
};

// Compares each axis with EXPECT_FLOAT_EQ, which allows four units in the last place, so halves
// and differences of floats need not match bit for bit. Both checks are non-fatal: a wrong x still
// lets y be reported.
void expectVector(const Vector& actual, const Vector& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.getX(), expected.getX()) << what;
    EXPECT_FLOAT_EQ(actual.getY(), expected.getY()) << what;
}

// Finds the labelled row by going up from the control to its parent, then checks the row, the
// caption and the control in turn. The ASSERT lines return from this function alone, so a broken
// row ends its own checks and the caller goes on to the next one.
void expectRow(const Row& expected) {
    SCOPED_TRACE(expected.name);
    ASSERT_NE(expected.control, nullptr);
    auto* row = dynamic_cast<LabeledRow*>(expected.control->getParent());
    ASSERT_NE(row, nullptr) << "the control stands in no labelled row";
    // The count is asserted first because front and back of an empty list are undefined; with
    // exactly two children they must be the caption and the control.
    ASSERT_EQ(row->getChildren().size(), 2u);
    EXPECT_EQ(row->getChildren().front(), row->getLabel());
    EXPECT_EQ(row->getChildren().back(), expected.control);
    expectVector(row->getLayout()->getGap(), expected.gap, "gap");
    expectVector(row->getDimension(), expected.row, "row");
    orvek::gui::Label& label = *row->getLabel();
    expectVector(label.getDimension(), expected.label, "caption");
    EXPECT_EQ(label.getAlignment(), expected.alignment);
    EXPECT_THAT(label.getCaption().toString(), ::testing::HasSubstr(expected.caption));
    expectVector(expected.control->getDimension(), expected.controlDimension, "control");
    // The layout puts the control after the caption and the gap, on the
    // caption's line or below it.
    const Vector& at = expected.control->getPosition();
    // The control counts as beside the caption when its top lies above the caption's bottom. With
    // a caption 14 high and a gap of 2, a control below starts 16 under the caption's top, and 16
    // < 14 is false, so it must share the caption's x. A check box on the caption's line must
    // start at the caption's right edge plus the gap.
    const bool beside = at.getY() < label.getPosition().getY() + label.getDimension().getY();
    EXPECT_FLOAT_EQ(at.getX(), beside ? label.getPosition().getX() + label.getDimension().getX() + expected.gap.getX()
                                      : label.getPosition().getX());
}

class FormRowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell();
        shell->create();
    }
    static void TearDownTestSuite() {
        delete shell;
        shell = nullptr;
    }

    static Shell* shell;
};

Shell* FormRowsTest::shell = nullptr;

TEST_F(FormRowsTest, EveryFormRowIsOneLabelledRowShapedByItsForm) {
    tarsune::client::gui::menu::MenuHUD& hud = *shell->gui->getMenuScreen()->getHUD();
    const float boxHeight = orvek::gui::TextBox::getDefaultDimension().getY();
    const float boxWidth = orvek::gui::TextBox::getDefaultDimension().getX();
    const Vector noGap(0.0f, 0.0f);
    const Vector small(2.0f, 2.0f);
    const Vector& gap = orvek::gui::Layout::GAP_DEFAULT;
    std::vector<Row> rows;

    // Log-in and new account: caption and box share the width half and half.
    auto& login = dynamic_cast<tarsune::client::gui::menu::LoginPanel&>(*hud.getLoginPanel());
    const float loginWidth = login.getContent().getDimension().getX();
    // Without a gap the two halves add up to the whole row.
    const Vector loginHalf(loginWidth / 2.0f, boxHeight);
    rows.push_back({"log-in name", login.getNameBox(), shell->text("GUI/Name"), noGap, Vector(loginWidth, boxHeight),
                    loginHalf, Alignment::CENTER_LEFT, loginHalf});
    rows.push_back({"log-in password", login.getPasswordBox(), shell->text("GUI/Password"), noGap,
                    Vector(loginWidth, boxHeight), loginHalf, Alignment::CENTER_LEFT, loginHalf});
    // A cast to a reference throws std::bad_cast when the panel is of another type, so the lines
    // below never work on a wrong one.
    auto& account = dynamic_cast<tarsune::client::gui::menu::CreateAccountPanel&>(*hud.getCreateAccountPanel());
    // The width is rounded down before it is halved, and the halves are not rounded again: a
    // content 301.6 wide gives 301 and two halves of 150.5.
    const float accountWidth = std::floor(account.getContent().getDimension().getX());
    const Vector accountHalf(accountWidth / 2.0f, boxHeight);
    rows.push_back({"new account e-mail", account.getEmailBox(), shell->text("GUI/Email"), noGap,
                    Vector(accountWidth, boxHeight), accountHalf, Alignment::CENTER_LEFT, accountHalf});

    // Direct connect: the caption takes half of the width less the gap; the
    // box keeps its own width up to that half.
    tarsune::client::gui::menu::DirectConnectPanel& direct = *hud.getDirectConnectPanel();
    const float directWidth = std::floor(direct.getContent().getDimension().getX());
    // Here the half is rounded as well: with a width of 301 and a gap of 4, for instance, 297 / 2
    // = 148.5 becomes 149.
    const float half = std::round((directWidth - gap.getX()) / 2.0f);
    // The braces make an initializer_list, which needs one common type, so this loop compiles only
    // while the three getters return the same pointer type.
    for (const auto& [name, box, key] : {std::tuple{"direct host", direct.getHostBox(), "GUI/RemoteHost"},
                                         std::tuple{"direct port", direct.getPortBox(), "GUI/RemotePort"},
                                         std::tuple{"direct player", direct.getPlayerNameBox(), "GUI/PlayerName"}}) {
        rows.push_back({name, box, shell->text(key), gap, Vector(directWidth, boxHeight), Vector(half, boxHeight),
                        Alignment::CENTER_LEFT, Vector(std::min(boxWidth, half), boxHeight)});
    }

    // The lobby's world parameters: a caption above a control as wide as
    // the column, or left of a check box.
    const auto& parameters = *hud.getGameLobbyPanel()->getWorldParametersContainer();
    const float column = tarsune::client::gui::menu::GameLobbyPanel::WORLD_PARAMETER_CONTAINER_DIMENSION.getX();
    // Caption and control are stacked: their heights of 12 and 20 leave 4 of the 36 for the gap.
    // The control has the full column, the caption 22 less.
    rows.push_back({"lobby name", parameters.getNameRow()->getControl(), shell->text("GUI/GameName"), gap,
                    Vector(column, 36.0f), Vector(column - 22.0f, 12.0f), Alignment::TOP_LEFT, Vector(column, 20.0f)});
    rows.push_back({"lobby size", parameters.getSizeRow()->getControl(), shell->text("WorldParameters/Size"), gap,
                    Vector(column, 36.0f), Vector(column - 22.0f, 12.0f), Alignment::TOP_LEFT, Vector(column, 20.0f)});
    // Side by side the widths add up: (column - 22) + 2 + 20 is the column, and both parts take
    // the row's whole height of 20.
    rows.push_back({"lobby economy victory", parameters.getEconomyVictoryRow()->getControl(),
                    shell->text("WorldParameters/EconomyVictory"), small, Vector(column, 20.0f),
                    Vector(column - 22.0f, 20.0f), Alignment::CENTER_LEFT, Vector(20.0f, 20.0f)});

    // The settings pages: the same two kinds with a taller caption.
    auto* settings = new SettingsPanel(*shell->gui, hud.getMenuPanel());
    shell->gui->getMenuScreen()->addChild(settings);
    const float page = SettingsPanel::CATEGORY_CONTAINER_DIMENSION.getX();
    // Appends one stacked settings row, whose height of 36 is 14 + 2 + 20. The key comes without
    // its Settings/ prefix, which is added here.
    const auto above = [&](const std::string& name, orvek::gui::Component* control, const std::string& key) {
        rows.push_back({name, control, shell->text("Settings/" + key), small, Vector(page, 36.0f),
                        Vector(page - 22.0f, 14.0f), Alignment::TOP_LEFT, Vector(page, 20.0f)});
    };
    above("settings port", settings->getNetworkSettings()->getServerPort()->getTextBox(), "ServerPort");
    above("settings volume", settings->getAudioSettings()->getSlider("MasterVolume")->getSlider(), "MasterVolume");
    above("settings display", settings->getVideoSettings()->getDisplayMode()->getDropList(), "DisplayMode");
    rows.push_back({"settings anti-aliasing", settings->getVideoSettings()->getAntiAliasing()->getCheckBox(),
                    shell->text("Settings/AntiAliasing"), small, Vector(page, 20.0f), Vector(page - 22.0f, 20.0f),
                    Alignment::CENTER_LEFT, Vector(20.0f, 20.0f)});

    // Checking starts once the rows of all forms are gathered, and a failure in one row does not
    // keep the others from being checked.
    for (const Row& row : rows) {
        expectRow(row);
    }
}

} // namespace
