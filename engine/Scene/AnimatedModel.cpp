/*
 * Turns the front entry of the animation queue into one skinning matrix per mesh bone. update
 * advances the time, fetches the animation's pose and pairs it with the mesh's bind pose; bind
 * then sends the result to the shader. The queue decides who may write the matrices: while it
 * holds an entry setBonesFromMesh does nothing, and while it is empty setBonesFromAnimation does
 * nothing. Hidden bones are applied only to the copy made for the shader.
 */
#include "engine/Scene/AnimatedModel.h"

#include "engine/Video/Animation.h"
#include "engine/Video/AnimationManager.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

static_assert(sizeof(orvek::core::Matrix) == 16 * sizeof(float), "matrices are sent to shaders as arrays of floats");

namespace {

// For a rigid bone, animated pose x inverse(bind pose): a vertex of the bind
// pose in model space goes to its animated place.
orvek::core::Matrix skinning(const orvek::core::Matrix& animated, const orvek::core::Matrix& bindPose) {
    // The translation is the animated place minus the rotated bind place. Without rotation, a bone
    // bound at (0, 2, 0) and animated to (0, 3, 0) gets the translation (0, 1, 0), so a vertex at
    // (0, 2.5, 0) moves to (0, 3.5, 0).
    orvek::core::Matrix result = animated.getRotation() * bindPose.getRotation().getInverse();
    orvek::core::Vector bindTranslation = bindPose.getTranslation();
    bindTranslation.setW(1.0f);
    const orvek::core::Vector p = result * bindTranslation;
    const orvek::core::Vector a = animated.getTranslation();
    result.setColumn(3, orvek::core::Vector(a.getX() - p.getX(), a.getY() - p.getY(), a.getZ() - p.getZ(), a.getW()));
    return result;
}

} // namespace

AnimatedModel::AnimatedModel(Scene& scene) : Model(scene, orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)), time(0.0) {
    setProgressive(true);
    setBonesFromMesh();
}

void AnimatedModel::setMesh(const std::string& name) {
    // The mesh comes first because setBonesFromMesh sizes the matrices by it. With an animation
    // queued, the old matrices stay until the next update.
    Model::setMesh(name);
    setBonesFromMesh();
}

void AnimatedModel::onBonesUpdated() {}

void AnimatedModel::update(unsigned int elapsed) {
    setBonesFromAnimation(elapsed);
}

void AnimatedModel::bind(orvek::video::Material* material) {
    Model::bind(material);
    orvek::video::Shader* shader = getVideo().getRenderer()->getShader();
    if (shader == nullptr || bones.empty()) {
        return;
    }
    if (hiddenBones.empty()) {
        // Contiguous storage lets the first matrix and the count stand for the whole array; an
        // empty vector has no first matrix and returned above.
        shader->setUniform("bones", bones.front(), static_cast<std::uint32_t>(bones.size()));
        return;
    }
    const std::vector<orvek::core::Matrix> shown = getShaderBones();
    shader->setUniform("bones", shown.front(), static_cast<std::uint32_t>(shown.size()));
}

void AnimatedModel::setBoneShown(const std::string& name, bool shown) {
    if (shown) {
        hiddenBones.erase(name);
    } else {
        hiddenBones.insert(name);
    }
}

std::vector<orvek::core::Matrix> AnimatedModel::getShaderBones() const {
    std::vector<orvek::core::Matrix> result = bones;
    const orvek::video::Mesh* mesh = getMesh();
    if (mesh == nullptr) {
        return result;
    }
    // Every vertex goes to the model's origin: the bone's triangles have no area.
    const orvek::core::Matrix collapsed(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    for (const std::string& name : hiddenBones) {
        const std::uint32_t id = mesh->getBoneID(name);
        // A name the current mesh lacks is skipped but stays in the set for a later mesh. The size
        // is checked too, since the matrices may still be those of the previous mesh.
        if (id != orvek::video::Mesh::NO_BONE && id < result.size()) {
            result[id] = collapsed;
        }
    }
    return result;
}

void AnimatedModel::refreshBoundingSphere() {
    if (getMesh() != nullptr) {
        setBoundingSphere(getMesh()->getBoundingSphere());
    }
}

void AnimatedModel::addAnimation(const std::string& name, unsigned int playback, double speed) {
    queue.push_back(Entry{name, playback, speed});
    // Only an entry that lands at the front sets a pose; one queued behind it must not disturb the
    // playing animation.
    if (queue.size() == 1) {
        setBonesFromAnimation(0);
    }
}

void AnimatedModel::clearAnimations() {
    time = 0.0;
    if (!queue.empty()) {
        queue.clear();
        // Only after the queue is empty, as setBonesFromMesh returns early otherwise.
        setBonesFromMesh();
    }
}

void AnimatedModel::setPlayback(unsigned int playback) {
    if (!queue.empty()) {
        queue.front().playback = playback;
    }
}

bool AnimatedModel::hasAnimation(const std::string& name) const {
    return !queue.empty() && queue.front().name.find(name) != std::string::npos;
}

orvek::core::Matrix AnimatedModel::getBoneTransformation(const std::string& name) const {
    const orvek::video::Mesh* mesh = getMesh();
    if (mesh == nullptr) {
        return orvek::core::Matrix();
    }
    const std::uint32_t bone = mesh->getBoneID(name);
    if (bone == orvek::video::Mesh::NO_BONE || bone >= bones.size() || bone >= mesh->getBones().size()) {
        return orvek::core::Matrix();
    }
    // The skinning matrix is animated pose x inverse(bind pose), so multiplying by the bind pose
    // leaves the animated pose.
    return bones[bone] * mesh->getBones()[bone];
}

void AnimatedModel::setBonesFromMesh() {
    if (!queue.empty() || getMesh() == nullptr) {
        return;
    }
    bones.assign(getMesh()->getBones().size(), orvek::core::Matrix());
    onBonesUpdated();
}

void AnimatedModel::setBonesFromAnimation(unsigned int elapsed) {
    const orvek::video::Mesh* mesh = getMesh();
    if (queue.empty() || mesh == nullptr) {
        return;
    }
    time += static_cast<double>(elapsed) * queue.front().speed;
    const orvek::video::Animation* animation = getVideo().getAnimationManager()->contains(queue.front().name);
    if (animation == nullptr) {
        queue.pop_front();
        return;
    }
    const double duration = static_cast<double>(animation->getDuration());
    if (time > duration) {
        switch (queue.front().playback) {
        case LOOP:
            // The overshoot is kept: 1030 in an animation of 1000 goes on at 30.
            time -= duration;
            break;
        case HOLD:
            time = duration;
            break;
        case ONCE:
            time = 0.0;
            queue.pop_front();
            if (queue.empty()) {
                setBonesFromMesh();
                return;
            }
            break;
        default:
            break;
        }
    }
    // A negative speed can take the time below 0, and converting such a double to unsigned is
    // undefined.
    const unsigned int at = time > 0.0 ? static_cast<unsigned int>(time) : 0u;
    const std::vector<orvek::core::Matrix> pose = animation->getBones(at);
    const std::vector<orvek::core::Matrix>& bindPose = mesh->getBones();
    // Starting from identities leaves unpaired bones in the bind pose: with 40 mesh bones and a
    // pose of 38, the last two keep theirs.
    bones.assign(bindPose.size(), orvek::core::Matrix());
    const std::size_t paired = std::min(pose.size(), bindPose.size());
    for (std::size_t i = 0; i < paired; ++i) {
        bones[i] = skinning(pose[i], bindPose[i]);
    }
    onBonesUpdated();
}

} // namespace orvek::scene
