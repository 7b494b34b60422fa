#pragma once

#include "engine/Core/Timer.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/ContentContainer.h"

namespace orvek::gui {

// The GUI root's one tooltip: it shows the hint of the component under the
// cursor after a short delay (at once while another hint is still shown),
// fades it in and out, follows the cursor and stays inside the GUI.
class Hint : public ContentContainer {
public:
    static const orvek::core::Vector DISPLACEMENT_DEFAULT;
    // Before a requested hint shows while none is on screen.
    static constexpr unsigned int DELAY = 250;
    // Of a whole fade in or out.
    static constexpr unsigned int FADE_DURATION = 125;

    explicit Hint(GUI& gui);
    ~Hint() override;

    bool handle() override;
    void update(unsigned int elapsed) override;
    // Shows the content after the delay; null hides the hint. The content
    // stays owned by its component unless setDeleteHint handed it over.
    void show(Component* content);

    void setDisplacement(const orvek::core::Vector& displacement) { this->displacement = displacement; }
    const orvek::core::Vector& getDisplacement() const { return displacement; }
    // The hint object deletes the current content when it is done with it.
    void setDeleteHint(bool deleteHint) { this->deleteHint = deleteHint; }
    bool isDeleteHint() const { return deleteHint; }
    const orvek::core::Timer& getDelayTimer() const { return delayTimer; }
    // While disabled every request is ignored; disabling hides a shown hint.
    void setEnabled(bool enabled);
    // Flips the enabled flag; hides the hint when it was enabled.
    void toggleEnabled();
    bool isEnabled() const { return enabled; }
    // A content being destroyed is no longer shown or deleted by the hint.
    void forgetContent(Component* content);

private:
    void detachContent();

    orvek::core::Vector displacement;
    orvek::core::Timer delayTimer;
    bool enabled;
    bool deleteHint;
};

} // namespace orvek::gui
