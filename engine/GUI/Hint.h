#pragma once

#include <vector>

#include "engine/Core/Link.h"
#include "engine/Core/Timer.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/ContentContainer.h"

namespace orvek::gui {

// The GUI root's one tooltip: it shows the hint of the component under the
// cursor after a short delay (at once while another hint is still shown),
// fades it in and out, follows the cursor and stays inside the GUI. It keeps
// off the components it is told to keep clear of while they show: beside the
// cursor where one would be covered, above it, else above the component.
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
    // How many times content was asked to show, counting each request.
    unsigned int getShowings() const { return showings; }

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
    // The hint never covers the component while it and its parents are
    // visible; a destroyed component is forgotten.
    void keepClearOf(Component& component);

private:
    void detachContent();
    // Beside the cursor, clear of the components kept clear of where it can.
    void place();
    // Whether the component and every container above it are visible.
    static bool isShown(const Component* component);
    // Whether the hint at the position (absolute) covers a shown component
    // it keeps clear of.
    bool coversKeptClear(const orvek::core::Vector& position) const;
    // The position moved inside the parent, as the parent restricts it.
    orvek::core::Vector inside(const orvek::core::Vector& position) const;

    orvek::core::Vector displacement;
    orvek::core::Timer delayTimer;
    bool enabled;
    bool deleteHint;
    unsigned int showings = 0;
    std::vector<orvek::core::Link<Component>> keptClear;
};

} // namespace orvek::gui
