/*
 * Keeps a light's eye space position and writes it with the three colours into the current shader.
 * transformToEyeSpace has to run before bind whenever the view matrix or the position has changed,
 * as bind sends the stored result.
 */
#include "engine/Scene/Light.h"

#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

using orvek::core::Vector;

Light::Light(Scene& scene, const Vector& position)
    : Component(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      ambientColor(0.0f, 0.0f, 0.0f, 1.0f),
      diffuseColor(1.0f, 1.0f, 1.0f, 1.0f),
      eyePosition(0.0f, 0.0f, 0.0f, 1.0f),
      specularColor(1.0f, 1.0f, 1.0f, 1.0f) {
    setPosition(position);
}

void Light::bind(unsigned int) {
    orvek::video::Shader* shader = getVideo().getRenderer()->getShader();
    if (shader == nullptr) {
        return;
    }
    shader->setUniform("lightPosition", eyePosition, 1);
    shader->setUniform("lightAmbientColor", ambientColor, 1);
    shader->setUniform("lightDiffuseColor", diffuseColor, 1);
    shader->setUniform("lightSpecularColor", specularColor, 1);
}

void Light::transformToEyeSpace() {
    // A w of 1 in the position lets the view matrix's translation take effect.
    eyePosition = getVideo().getRenderer()->getViewMatrix() * getPosition();
}

} // namespace orvek::scene
