/*
 * Drives a check box with simulated clicks and direct calls, then compares its checked state, its
 * check mark image and the messages it sends. The fixture hangs the box under the root of the
 * widget test base and registers a recorder as its receiver. A test acts on the box and then reads
 * the recorder, clearing it first where earlier messages would spoil a count.
 */
#include "engine/GUI/CheckBox.h"

#include <memory>

#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/MessageType.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::CheckBox;
using orvek::gui::MessageType;
using widgettesting::v;

class CheckBoxTest : public widgettesting::WidgetTest {
protected:
    // The base set-up comes first because root() and its factory are used right after it.
    void SetUp() override {
        WidgetTest::SetUp();
        auto ownedBox = root().getFactory().createCheckBox();
        // The plain pointer is taken before ownership moves into the root, so the tests can still
        // reach the box.
        box = ownedBox.get();
        box->setPosition(v(200.0f, 200.0f));
        root().addChild(std::move(ownedBox));
        box->addReceiver(&recorder);
    }
    void click() {
        // The box covers 200 to 220 on both axes, so this is its centre. The last move leaves the
        // box, and the next click enters it again from outside.
        moveTo(210.0f, 210.0f);
        press();
        release();
        moveTo(500.0f, 400.0f);
    }
    CheckBox* box = nullptr;
    widgettesting::Recorder recorder;
};

TEST_F(CheckBoxTest, ANewBoxIsUncheckedWithAHiddenCheckMark) {
    EXPECT_EQ(box->getStoredDimension(), v(20.0f, 20.0f)) << "whatever the skin's image-button size";
    EXPECT_EQ(box->getImage()->getStoredDimension(), v(16.0f, 16.0f));
    // A 16 unit mark at offset 2 leaves a margin of 2 on each side: 2 + 16 + 2 = 20.
    EXPECT_EQ(box->getImage()->getPosition(), v(2.0f, 2.0f));
    EXPECT_FALSE(box->getImage()->isVisible());
    EXPECT_FALSE(box->isChecked());
    ASSERT_NE(box->getImage()->getTexture(), nullptr);
    EXPECT_EQ(box->getImage()->getTexture(), &videoModule().getTextureManager()->get("GUI/Check"));
}

TEST_F(CheckBoxTest, AClickTogglesAndTellsTheValueBeforeTheActivation) {
    click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->getImage()->isVisible());
    std::vector<unsigned int> notifications;
    // Filtering keeps the order of the two types compared and drops whatever else the click sends.
    for (unsigned int type : recorder.types()) {
        if (type == MessageType::VALUE_CHANGED || type == MessageType::ACTIVATED) {
            notifications.push_back(type);
        }
    }
    EXPECT_EQ(notifications, (std::vector<unsigned int>{MessageType::VALUE_CHANGED, MessageType::ACTIVATED}));
    click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->getImage()->isVisible());
    // The recorder was not cleared between the clicks, so 2 means one message for each.
    EXPECT_EQ(recorder.count(MessageType::VALUE_CHANGED), 2u);

    // Disabled, a click neither toggles it nor leaves the button down.
    box->setEnabled(false);
    recorder.clear();
    click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isPressed());
    EXPECT_EQ(recorder.count(MessageType::VALUE_CHANGED), 0u);
    EXPECT_EQ(recorder.count(MessageType::ACTIVATED), 0u);
}

TEST_F(CheckBoxTest, SetCheckedNotifiesOnlyWhenAsked) {
    struct Case {
        bool checked;
        bool notify;
        std::size_t messages;
    };
    // The message goes out also when the state does not change.
    const std::vector<Case> cases = {{true, false, 0}, {true, true, 1}, {true, true, 1}, {false, false, 0},
                                     {false, true, 1}};
    // The cases share one box, so each starts from the state the last one left. The third sets
    // true on a box already checked and still expects one message.
    for (const Case& c : cases) {
        recorder.clear();
        box->setChecked(c.checked, c.notify);
        EXPECT_EQ(box->isChecked(), c.checked);
        EXPECT_EQ(box->getImage()->isVisible(), c.checked);
        EXPECT_EQ(recorder.count(MessageType::VALUE_CHANGED), c.messages);
    }
}

TEST_F(CheckBoxTest, ACloneIsAPlainImageButton) {
    box->setChecked(true, false);
    std::unique_ptr<orvek::gui::Component> copy(box->clone());
    // The clone keeps the button type but not the check box type, so a caller cannot rely on it to
    // toggle.
    EXPECT_EQ(dynamic_cast<CheckBox*>(copy.get()), nullptr);
    EXPECT_NE(dynamic_cast<orvek::gui::ImageButton*>(copy.get()), nullptr);
}

} // namespace
