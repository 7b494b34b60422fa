#pragma once

#include "engine/GUI/ImageButton.h"

namespace orvek::gui {

// A 20 by 20 image button whose cross shows while it is checked; a click
// toggles it and sends VALUE_CHANGED before the button's ACTIVATED.
class CheckBox : public ImageButton {
public:
    explicit CheckBox(GUI& gui);
    ~CheckBox() override;

    virtual bool isChecked() const;
    // Sends VALUE_CHANGED with notify, whether the state changed or not.
    virtual void setChecked(bool checked, bool notify);

    void onMessage(const orvek::core::Message& message) override;

private:
    bool checked;
};

} // namespace orvek::gui
