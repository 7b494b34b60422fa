#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/Matrix.h"
#include "engine/Scene/Model.h"

namespace orvek::scene {

// A model of a skinned mesh that plays a queue of skeletal animations of the
// video module's animation manager. The front entry plays; on every update
// one skinning matrix per mesh bone is computed from the animation's pose and
// the mesh's bind pose, and binding hands them to the shader as the uniform
// array "bones". With an empty queue the model stands in the bind pose
// (identity matrices). A bone can be hidden: the vertices bound to it are not
// drawn, while the bone itself keeps moving with the animation.
class AnimatedModel : public Model {
public:
    // What happens at the end of an animation.
    enum PlaybackMode : unsigned int {
        // The entry is removed; the next one plays from 0, or the bind pose returns.
        ONCE = 0,
        // The time wraps around by one duration.
        LOOP = 1,
        // The time stays at the duration, the last frame.
        HOLD = 2,
    };

    struct Entry {
        std::string name;
        unsigned int playback;
        double speed;
    };

    explicit AnimatedModel(Scene& scene);

    void setMesh(const std::string& name) override;
    // Called after every change of the skinning matrices; nothing here.
    virtual void onBonesUpdated();

    // Advances the playing animation by the elapsed milliseconds.
    void update(unsigned int elapsed) override;
    // The model's binding, then the skinning matrices into the current shader.
    void bind(orvek::video::Material* material) override;
    // The mesh's sphere; unchanged without a mesh.
    void refreshBoundingSphere() override;

    // Appends an entry; on an empty queue its first pose is set at once. The
    // name is looked up only when the entry plays.
    void addAnimation(const std::string& name, unsigned int playback, double speed);
    // Time 0; a queue that held entries is emptied and the bind pose returns.
    void clearAnimations();
    // The front entry's mode; nothing on an empty queue.
    void setPlayback(unsigned int playback);
    bool hasAnimation() const { return !queue.empty(); }
    // Whether the front entry's name contains the text.
    bool hasAnimation(const std::string& name) const;
    const std::deque<Entry>& getAnimations() const { return queue; }
    double getTime() const { return time; }

    const std::vector<orvek::core::Matrix>& getBones() const { return bones; }
    // The bone's current transformation in model space; the identity without a
    // mesh or such a bone.
    orvek::core::Matrix getBoneTransformation(const std::string& name) const;

    // Hides or shows the vertices bound to the named bone, whichever mesh the
    // model has now or later; every bone is shown at first. A hidden bone's
    // skinning matrix reaches the shader collapsed to a single point, so its
    // triangles draw nothing and cast no shadow; getBones and
    // getBoneTransformation keep its pose.
    void setBoneShown(const std::string& name, bool shown);
    bool isBoneShown(const std::string& name) const { return !hiddenBones.contains(name); }
    // The skinning matrices as binding hands them to the shader: getBones with
    // the hidden bones of the current mesh collapsed.
    std::vector<orvek::core::Matrix> getShaderBones() const;

    // With an empty queue and a mesh: one identity per mesh bone.
    void setBonesFromMesh();
    // Advances the front entry and computes the skinning matrices of its pose.
    // There is one matrix per mesh bone: bones the animation lacks stay in the
    // bind pose, animation bones beyond the mesh's are left out.
    void setBonesFromAnimation(unsigned int elapsed);

private:
    double time;
    std::deque<Entry> queue;
    std::vector<orvek::core::Matrix> bones;
    std::set<std::string> hiddenBones;
};

} // namespace orvek::scene
