#pragma once

#include <memory>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"

namespace orvek::audio {
class Audio;
}
namespace orvek::cinematics {
class Cinematics;
}
namespace orvek::core {
class Core;
class Message;
}
namespace orvek::input {
class Input;
}
namespace orvek::network {
class Network;
}
namespace orvek::video {
class Text;
class Video;
}

namespace orvek::gui {

class Container;
class GUI;
class GUIFactory;

// The base of every widget. It has a position relative to its parent and an
// absolute position in GUI coordinates (origin top left, y down, one unit per
// window pixel), a dimension that is brought up to date lazily (getDimension
// applies pending modifications first), visibility with an own blend factor
// for fades, z-order and input attributes and an owned hint. Its default
// handle turns mouse events over it into PRESSED, RELEASED and the other
// messages of MessageType, sent to its receivers. Requests that change child
// orders or the GUI root's updater set are queued to the root and run between
// the steps of a frame. Main thread only.
class Component : public orvek::core::Component, public orvek::core::Messenger {
public:
    // The zero vector (0, 0, 0, 1): the origin and the empty dimension.
    static inline const orvek::core::Vector ZERO{0.0f, 0.0f, 0.0f, 1.0f};
    // A second left press within this many milliseconds is a double press.
    static constexpr unsigned int DOUBLE_PRESSED_INTERVAL = 500;

    // Orders by ascending priority.
    class LessByPriority {
    public:
        bool operator()(const Component* a, const Component* b) const { return a->getPriority() < b->getPriority(); }
    };

    Component(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension);
    // No parent, the source's relative position as absolute position, a
    // clone of the source's hint; the copy is not known to the GUI root.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    // Leaves the parent, the focus, the updater set and the request queue.
    ~Component() override;

    bool handle() override;
    void update(unsigned int elapsed) override;

    virtual void align(unsigned int alignment);
    virtual void applyAutoSize();
    virtual void applyModifications();
    virtual void bringToBack();
    virtual void bringToFront();
    virtual void center();
    virtual Component* clone() const;
    virtual void communicate();
    virtual const orvek::core::Vector& getAbsolutePosition() const;
    virtual unsigned int getBlendDuration() const;
    // The own factor (or 1 visible / 0 hidden while none is set), capped by the parent's.
    virtual double getBlendFactor() const;
    virtual const orvek::core::Vector& getDimension();
    virtual Component* getHint() const;
    // A clone of the hint for another component to own; null without a hint.
    std::unique_ptr<Component> cloneHint() const;
    virtual Container* getParent() const;
    virtual double getPriority() const;
    virtual const orvek::core::Vector& getPosition() const;
    virtual bool isFocus() const;
    virtual bool isHovered() const;
    virtual bool isInteractive() const;
    virtual bool isModal() const;
    virtual bool isModified() const;
    virtual bool isOnScreen();
    virtual bool isProgressive() const;
    virtual bool isStayOnTop() const;
    virtual bool isRendered();
    virtual bool isUnderCursor();
    virtual bool isVisible() const;
    virtual void move(const orvek::core::Vector& distance);
    virtual void queueMessage(const orvek::core::Message& message);
    virtual void registerForDeletion();
    virtual void setAbsolutePosition();
    virtual void setAutoSize(bool autoSize);
    virtual void setBlendDuration(unsigned int duration);
    virtual void setBlendFactor(double factor);
    virtual void setDimension(const orvek::core::Vector& dimension);
    // Takes ownership; the previous hint is deleted (unless it is the same
    // one); null removes the hint.
    virtual void setHint(std::unique_ptr<Component> hint);
    // A label made by the factory with the text as caption; an empty text removes the hint.
    virtual void setHint(const orvek::video::Text& text, bool parse);
    virtual void setHovered(bool hovered);
    virtual void setInteractive(bool interactive);
    virtual void setMaxDimension(const orvek::core::Vector& dimension);
    virtual void setMinDimension(const orvek::core::Vector& dimension);
    virtual void setModal(bool modal);
    virtual void setModified(bool modified);
    virtual void setParent(Container* parent);
    virtual void setProgressive(bool progressive);
    virtual void setPosition(const orvek::core::Vector& position);
    virtual void setPriority(double priority);
    virtual void setRenderOffScreen(bool renderOffScreen);
    virtual void setStayOnTop(bool stayOnTop);
    virtual void setVisible(bool visible, bool notify);
    virtual void toggleVisible(bool notify);
    virtual void unfocus();

    void focus();
    void setRestrictToParent(bool restrict);
    bool isRestrictToParent() const { return restrictToParent; }
    bool isAutoSize() const { return autoSize; }
    bool hasForceHandle() const { return forceHandle; }
    void setForceHandle(bool value) { forceHandle = value; }
    bool isRenderOffScreen() const { return renderOffScreen; }
    const orvek::core::Vector& getMaxDimension() const { return maxDimension; }
    const orvek::core::Vector& getMinDimension() const { return minDimension; }
    // The dimension as stored, without applying pending modifications.
    const orvek::core::Vector& getStoredDimension() const { return dimension; }

    // Plays a variation, drawn from 0 to variations - 1, of an interface
    // sound whose name is a pattern with "%1%" for the variation. Nothing
    // without audio or with an empty name; a name that is no valid pattern
    // is played as written.
    void play(const std::string& name, unsigned int variations) const;

    GUI& getGUI() const { return gui; }
    orvek::audio::Audio* getAudio() const;
    orvek::cinematics::Cinematics* getCinematics() const;
    orvek::core::Core* getCore() const;
    GUIFactory& getFactory() const;
    orvek::input::Input& getInput() const;
    orvek::network::Network* getNetwork() const;
    orvek::video::Video& getVideo() const;

protected:
    // Sets the dimension as every component does (negative parts become 0,
    // restricted to the parent, DIMENSION_CHANGED); for overrides that must
    // not run their own steps again.
    void setComponentDimension(const orvek::core::Vector& dimension);
    // Queues a request with this component as sender to the GUI root.
    void queueRequest(unsigned int type);
    void restrictToParentBox();

    orvek::core::Vector absolutePosition;
    bool autoSize;
    unsigned int blendDuration;
    double blendFactor;
    orvek::core::Vector dimension;
    bool forceHandle;
    GUI& gui;
    Component* hint;
    bool hovered;
    bool interactive;
    unsigned int lastPress;
    orvek::core::Vector maxDimension;
    orvek::core::Vector minDimension;
    bool modal;
    bool modified;
    Container* parent;
    orvek::core::Vector position;
    double priority;
    bool progressive;
    bool renderOffScreen;
    bool restrictToParent;
    bool stayOnTop;
    bool visible;
};

} // namespace orvek::gui
