#pragma once
// Draws the running scene as the player's camera sees it: every enabled MeshRenderer with its
// material (lit, unlit, transparent), one directional light, the skybox or the camera's clear
// colour. Flat-shaded primitives are all the game's placeholder art needs.
#include <map>
#include <memory>
#include <string>

#include "platform/app/gl.h"
#include "platform/core/engine.h"

namespace bb {

class SceneDrawer {
  public:
    bool Init(const std::string& assetsDir, std::string& error);
    ~SceneDrawer();
    void Draw(const Scene& scene, int width, int height);
    const gl::Texture* TextureFor(const std::string& asset);  // shared with the UI drawer

  private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    const MeshBuffers& Mesh(int primitive);
    std::string assetsDir_;
    gl::Program lit_, sky_;
    std::map<int, MeshBuffers> meshes_;
    std::map<std::string, std::unique_ptr<gl::Texture>> textures_;
    GLuint white_ = 0, skyVao_ = 0;
};

}  // namespace bb
