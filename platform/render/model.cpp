/*
 * Turns a glTF binary file into a Model that can be posed and drawn, and shares it between the
 * fields that name the same file. Load fills a Model through Builder, whose steps run in a fixed
 * order because each leans on tables the earlier ones filled; the first step that fails ends the
 * load with a message. Geometry, nodes and clips are mirrored along x on the way in, so nothing
 * later has to know of the file's handedness. At run time the path is RestPose, then Sample and
 * perhaps Blend, then WorldMatrices, then Palette, whose matrices the vertices name by index.
 */
#include "platform/render/model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <mutex>

#include "platform/core/json.h"

namespace bb {
namespace {
namespace tg = tinygltf;

// Larger than any model of ours by far; a file past it is not a model the game should open.
constexpr uintmax_t kMaxModelFile = 64u << 20;

// Flips x. It is its own inverse, so putting it on both sides of a matrix re-expresses that matrix
// for mirrored points.
const glm::mat4 kMirror = glm::scale(glm::mat4(1), Vector3(-1, 1, 1));

// Changes a point or direction from glTF's right-handed axes to left-handed ones: (2, 1, 0)
// becomes (-2, 1, 0). Clips applies the same sign changes by hand to its keys, so a change here
// has to be made there too.
Vector3 Mirror(Vector3 v) {
    return {-v.x, v.y, v.z};
}
// The rotation that does to mirrored points what q did to the originals. Turns about x stay as
// they are, while those about y and z reverse: 90 degrees about y, (w 0.707, y 0.707), becomes (w
// 0.707, y -0.707).
Quaternion Mirror(Quaternion q) {
    return Quaternion(q.w, q.x, -q.y, -q.z);
}

// An accessor's elements as floats, `comps` to an element, bounds checked against its buffer.
bool ReadAccessor(const tg::Model& m, int index, int comps, std::vector<float>& out,
                  std::string& error) {
    out.clear();
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        error = "an accessor index is out of range";
        return false;
    }
    const tg::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (tg::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != comps) {
        error = "accessor " + std::to_string(index) + " has " +
                std::to_string(tg::GetNumComponentsInType(static_cast<uint32_t>(a.type))) +
                " components a value, expected " + std::to_string(comps);
        return false;
    }
    // The size is per component, not per element: 4 for a float, 2 for a short.
    const int csize = tg::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (csize <= 0) {
        error = "accessor " + std::to_string(index) + " has an unknown component type";
        return false;
    }
    out.assign(a.count * static_cast<size_t>(comps), 0.0f);
    if (a.bufferView < 0) return true;  // all zeros, as the format says
    if (a.bufferView >= static_cast<int>(m.bufferViews.size())) {
        error = "accessor " + std::to_string(index) + " names a missing buffer view";
        return false;
    }
    const tg::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) {
        error = "a buffer view names a missing buffer";
        return false;
    }
    const auto& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    const size_t elem = static_cast<size_t>(csize) * static_cast<size_t>(comps);
    // A stride of zero means the elements are packed tightly. Interleaved attributes give a larger
    // one, which steps over the other attributes' bytes.
    const size_t stride = v.byteStride ? v.byteStride : elem;
    const size_t start = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: three float vec3 values at
    // stride 32 end at 2 * 32 + 12 = 76. The view itself must also lie within the buffer. With no
    // elements nothing is read, so nothing is checked.
    if (a.count > 0 && (start + (a.count - 1) * stride + elem > v.byteOffset + v.byteLength ||
                        v.byteOffset + v.byteLength > data.size())) {
        error = "accessor " + std::to_string(index) + " reaches past its buffer";
        return false;
    }
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * stride;
        for (int c = 0; c < comps; ++c) {
            const unsigned char* q = p + c * csize;
            float f = 0;
            // Values are copied out with memcpy because the bytes need not be aligned for their
            // type. Normalized integers become fractions, so an unsigned byte of 255 gives exactly
            // 1.
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&f, q, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    f = a.normalized ? *q / 255.0f : *q;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, q, 2);
                    f = a.normalized ? s / 65535.0f : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t u;
                    std::memcpy(&u, q, 4);
                    f = static_cast<float>(u);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    int8_t s;
                    std::memcpy(&s, q, 1);
                    // Signed types have one more negative step than positive ones: -128 / 127 is
                    // about -1.008, so the result is held at -1.
                    f = a.normalized ? std::max(s / 127.0f, -1.0f) : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t s;
                    std::memcpy(&s, q, 2);
                    f = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
                    break;
                }
                default:
                    error = "accessor of an unsupported type";
                    return false;
            }
            out[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] = f;
        }
    }
    return true;
}

// The accessor index of a named attribute, or -1 when the primitive lacks it.
int Attribute(const tg::Primitive& p, const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
}

// Carries the state of one load. Nodes fills newIndex, which the skins, meshes and clips use to
// translate file node numbers; Skins fills skinEntries, which Meshes needs; Bounds needs the
// finished batches and palette. A step that returns false has put its reason in error, and the
// half-filled model is then dropped.
struct Builder {
    const tg::Model& g;
    Model& out;
    std::string& error;
    std::vector<int> newIndex;  // file node -> our node, -1 when not in the scene

    bool Fail(const std::string& e) {
        error = e;
        return false;
    }

    // Copies the scene's nodes depth first, so a parent always stands before its children and
    // WorldMatrices can work in a single pass. If file nodes 0 and 1 are roots and 2 is a child of
    // 0, the order becomes 0, 2, 1 and newIndex holds 0, 2, 1.
    bool Nodes() {
        newIndex.assign(g.nodes.size(), -1);
        std::vector<int> roots;
        if (!g.scenes.empty()) {
            // A negative default means the file names none, and the first scene is taken.
            const int s = g.defaultScene >= 0 ? g.defaultScene : 0;
            if (s >= static_cast<int>(g.scenes.size())) return Fail("the default scene is missing");
            roots = g.scenes[static_cast<size_t>(s)].nodes;
        } else {
            // Without scenes, the roots are the nodes that no other node lists as a child.
            std::vector<bool> child(g.nodes.size(), false);
            for (auto& n : g.nodes)
                for (int c : n.children)
                    if (c >= 0 && c < static_cast<int>(child.size())) child[c] = true;
            for (size_t i = 0; i < g.nodes.size(); ++i)
                if (!child[i]) roots.push_back(static_cast<int>(i));
        }
        std::function<bool(int, int)> add = [&](int fi, int parent) {
            if (fi < 0 || fi >= static_cast<int>(g.nodes.size()))
                return Fail("a node index is out of range");
            // Also stops cycles: a node gets its new index before its children are visited, so
            // coming back to it ends here instead of recursing for ever.
            if (newIndex[fi] >= 0) return Fail("node " + std::to_string(fi) + " has two parents");
            const tg::Node& n = g.nodes[static_cast<size_t>(fi)];
            ModelNode node;
            node.name = n.name;
            node.parent = parent;
            // Clips and blending work on position, rotation and scale separately, which a
            // ready-made matrix does not offer.
            if (n.matrix.size() == 16) {
                return Fail("node \"" + n.name +
                            "\" is placed by a matrix; give it translation, "
                            "rotation and scale");
            }
            if (n.translation.size() == 3)
                node.position = Mirror(Vector3(float(n.translation[0]), float(n.translation[1]),
                                               float(n.translation[2])));
            // The file stores x, y, z, w while the constructor takes w first. Normalizing keeps
            // the matrix later made from it a pure rotation.
            if (n.rotation.size() == 4)
                node.rotation =
                    Mirror(glm::normalize(Quaternion(float(n.rotation[3]), float(n.rotation[0]),
                                                     float(n.rotation[1]), float(n.rotation[2]))));
            // Scale is not mirrored: flipping x on both sides of a diagonal matrix cancels out.
            if (n.scale.size() == 3)
                node.scale = Vector3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
            const int me = static_cast<int>(out.nodes.size());
            newIndex[fi] = me;
            out.nodes.push_back(node);
            for (int c : n.children)
                if (!add(c, me)) return false;
            return true;
        };
        for (int r : roots)
            if (!add(r, -1)) return false;
        return true;
    }

    // Converts the pictures to four bytes a pixel, RGB ones getting an alpha of 255. One is added
    // for each file picture in the same order, so a texture's source number can serve directly as
    // the index in out.images.
    bool Images() {
        for (auto& im : g.images) {
            ModelImage mi;
            if (im.width <= 0 || im.height <= 0 || im.bits != 8 || im.component < 3)
                return Fail("picture \"" + im.name + "\" is not an 8-bit RGB or RGBA picture");
            mi.width = im.width;
            mi.height = im.height;
            const size_t px = static_cast<size_t>(im.width) * static_cast<size_t>(im.height);
            if (im.image.size() < px * static_cast<size_t>(im.component))
                return Fail("picture \"" + im.name + "\" is shorter than its size");
            mi.rgba.resize(px * 4);
            for (size_t i = 0; i < px; ++i) {
                for (int c = 0; c < 3; ++c)
                    mi.rgba[i * 4 + c] = im.image[i * static_cast<size_t>(im.component) + c];
                mi.rgba[i * 4 + 3] =
                    im.component == 4 ? im.image[i * 4 + 3] : static_cast<unsigned char>(255);
            }
            out.images.push_back(std::move(mi));
        }
        return true;
    }

    // Skins first, so joint entries start the palette; then each rigid node as met.
    std::vector<std::vector<int>> skinEntries;
    // Our node index -> the palette entry that moves its unskinned mesh.
    std::map<int, int> rigidEntry;

    // Gives each joint of each skin a palette entry of its own, since two skins may share a joint
    // but bind it differently. With skins of 20 and 5 joints, joint 0 of the second is entry 20
    // and jointCount ends as 25. Must run before Meshes, which adds the rigid entries behind
    // these.
    bool Skins() {
        for (auto& s : g.skins) {
            std::vector<float> ibm;
            if (s.inverseBindMatrices >= 0 &&
                !ReadAccessor(g, s.inverseBindMatrices, 16, ibm, error))
                return false;
            if (!ibm.empty() && ibm.size() != s.joints.size() * 16)
                return Fail("skin \"" + s.name +
                            "\" has a different number of matrices and joints");
            std::vector<int> entries;
            for (size_t j = 0; j < s.joints.size(); ++j) {
                const int fi = s.joints[j];
                // A joint left out of the scene has no node to follow, so it is refused here
                // rather than given index -1.
                if (fi < 0 || fi >= static_cast<int>(newIndex.size()) || newIndex[fi] < 0)
                    return Fail("skin \"" + s.name + "\" names a joint outside the scene");
                // A skin without inverse bind matrices uses the identity for its joints.
                glm::mat4 m(1);
                if (!ibm.empty()) m = glm::make_mat4(&ibm[j * 16]);
                entries.push_back(static_cast<int>(out.paletteNodes.size()));
                out.paletteNodes.push_back(newIndex[fi]);
                // The file's matrix expects unmirrored vertices. The right-hand mirror undoes the
                // flip in the vertex, the matrix takes it into the joint's space, and the
                // left-hand one flips it again to match the mirrored node matrices.
                out.paletteOffsets.push_back(kMirror * m * kMirror);
            }
            skinEntries.push_back(std::move(entries));
        }
        // Taken before the rigid parts are added, so it counts joint entries only.
        out.jointCount = static_cast<int>(out.paletteNodes.size());
        return true;
    }

    std::vector<ModelBatch>* into = &out.batches;  // the far batches while a coarser mesh is read

    // Finds or starts the batch for a picture in the list `into` points at; -1 is the batch
    // without a picture. The reference holds only until another batch is added, as the vector may
    // then move.
    ModelBatch& BatchFor(int image) {
        for (auto& b : *into)
            if (b.image == image) return b;
        into->emplace_back();
        into->back().image = image;
        return into->back();
    }

    // A node's coarser stand-in, glTF's MSFT_lod: the first node its "ids" name, with the
    // screen share below which it is drawn from the node's MSFT_screencoverage. Only the first
    // stand-in is read: the game's models have one.
    bool FarMesh(const tg::Node& n, int rigid) {
        const auto ext = n.extensions.find("MSFT_lod");
        if (ext == n.extensions.end() || !ext->second.Has("ids")) return true;
        const tg::Value& ids = ext->second.Get("ids");
        if (!ids.IsArray() || ids.ArrayLen() == 0) return true;
        const int id = ids.Get(0).GetNumberAsInt();
        if (id < 0 || id >= static_cast<int>(g.nodes.size()))
            return Fail("node \"" + n.name + "\" names a missing coarser node");
        // The coarser node need not be in the scene. Its mesh is moved by the palette entry of the
        // node it stands in for, or by its own skin's joints, so its own placement plays no part.
        const tg::Node& far = g.nodes[static_cast<size_t>(id)];
        if (far.mesh < 0 || far.mesh >= static_cast<int>(g.meshes.size()))
            return Fail("coarser node \"" + far.name + "\" has no mesh");
        // Both must be skinned or both rigid: a skinned node has no rigid entry to hand on, its
        // `rigid` being -1.
        if ((far.skin >= 0) != (n.skin >= 0) || far.skin >= static_cast<int>(skinEntries.size()))
            return Fail("coarser node \"" + far.name + "\" is not skinned as \"" + n.name +
                        "\" is");
        if (n.extras.Has("MSFT_screencoverage")) {
            const tg::Value& c = n.extras.Get("MSFT_screencoverage");
            if (c.IsArray() && c.ArrayLen() > 0 && c.Get(0).IsNumber())
                out.farCoverage = static_cast<float>(c.Get(0).GetNumberAsDouble());
        }
        into = &out.farBatches;
        for (auto& p : g.meshes[static_cast<size_t>(far.mesh)].primitives)
            if (!Primitive(far, p,
                           far.skin >= 0 ? &skinEntries[static_cast<size_t>(far.skin)] : nullptr,
                           rigid))
                return false;
        // Put back so that the next node's full mesh does not land among the far batches.
        into = &out.batches;
        return true;
    }

    bool Meshes() {
        for (size_t fi = 0; fi < g.nodes.size(); ++fi) {
            const tg::Node& n = g.nodes[fi];
            if (n.mesh < 0 || newIndex[fi] < 0) continue;
            if (n.mesh >= static_cast<int>(g.meshes.size()))
                return Fail("node \"" + n.name + "\" names a missing mesh");
            const bool skinned = n.skin >= 0;
            if (skinned && n.skin >= static_cast<int>(skinEntries.size()))
                return Fail("node \"" + n.name + "\" names a missing skin");
            int rigid = -1;
            if (!skinned) {
                // The size passed in is the index the entry is about to get. Its offset is the
                // identity because a rigid mesh's vertices are already in the space of its node.
                auto [it, added] =
                    rigidEntry.try_emplace(newIndex[fi], static_cast<int>(out.paletteNodes.size()));
                if (added) {
                    out.paletteNodes.push_back(newIndex[fi]);
                    out.paletteOffsets.push_back(glm::mat4(1));
                }
                rigid = it->second;
            }
            // A skinned mesh follows its joints alone; the placement of the node that carries it
            // is not used, as glTF prescribes.
            for (auto& p : g.meshes[static_cast<size_t>(n.mesh)].primitives)
                if (!Primitive(n, p, skinned ? &skinEntries[static_cast<size_t>(n.skin)] : nullptr,
                               rigid))
                    return false;
            if (!FarMesh(n, rigid)) return false;
        }
        // Checked after the whole walk, so the message can give the full number.
        if (static_cast<int>(out.paletteNodes.size()) > Model::kMaxPalette)
            return Fail("the model moves " + std::to_string(out.paletteNodes.size()) +
                        " joints and parts; at most " + std::to_string(Model::kMaxPalette) +
                        " fit a draw");
        return true;
    }

    // Appends one primitive to the batch of its picture, as 20 floats a vertex: position 0-2,
    // normal 3-5, texture coordinates 6-7, colour 8-11, palette entries 12-15, weights 16-19.
    // MarkOneJoint and Bounds read by these offsets, so a change of layout must reach them too.
    // `joints` is null for a rigid mesh, which uses `rigid` instead.
    bool Primitive(const tg::Node& n, const tg::Primitive& p, const std::vector<int>* joints,
                   int rigid) {
        // A mode of -1 means the file did not set one, and glTF then means triangles.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            return Fail("mesh of node \"" + n.name + "\" is not made of triangles");
        std::vector<float> pos, nrm, uv, col, jnt, wgt, idx;
        const int posAt = Attribute(p, "POSITION");
        if (posAt < 0) return Fail("mesh of node \"" + n.name + "\" has no positions");
        if (!ReadAccessor(g, posAt, 3, pos, error)) return false;
        const size_t count = pos.size() / 3;
        // A missing attribute leaves the vector empty and succeeds, and the vertex loop then uses
        // a default. One that is present must have a value for each position.
        const auto optional = [&](const char* name, int comps, std::vector<float>& v) {
            const int at = Attribute(p, name);
            if (at < 0) return true;
            if (!ReadAccessor(g, at, comps, v, error)) return false;
            if (v.size() != count * static_cast<size_t>(comps))
                return Fail(std::string(name) + " of node \"" + n.name + "\" has another length");
            return true;
        };
        if (!optional("NORMAL", 3, nrm) || !optional("TEXCOORD_0", 2, uv)) return false;
        if (Attribute(p, "COLOR_0") >= 0) {
            const int at = Attribute(p, "COLOR_0");
            const int comps =
                g.accessors[static_cast<size_t>(at)].type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
            if (!optional("COLOR_0", comps, col)) return false;
            // Colours without alpha are widened to four values with alpha 1, so the vertex loop
            // has one case to handle.
            if (comps == 3) {
                std::vector<float> c4;
                for (size_t i = 0; i < count; ++i)
                    c4.insert(c4.end(), {col[i * 3], col[i * 3 + 1], col[i * 3 + 2], 1.0f});
                col.swap(c4);
            }
        }
        if (joints && (!optional("JOINTS_0", 4, jnt) || !optional("WEIGHTS_0", 4, wgt)))
            return false;
        if (joints && (jnt.empty() || wgt.empty()))
            return Fail("skinned mesh of node \"" + n.name + "\" has no joints or weights");
        if (p.indices >= 0) {
            if (!ReadAccessor(g, p.indices, 1, idx, error)) return false;
        } else {
            // Without indices the vertices form triangles in the order they stand.
            for (size_t i = 0; i < count; ++i) idx.push_back(static_cast<float>(i));
        }
        if (idx.size() % 3) return Fail("mesh of node \"" + n.name + "\" has a broken triangle");

        // The material's colour is multiplied into the vertex colours, so primitives that differ
        // only in that colour can share a batch. A vertex colour of 0.5 under a factor of 0.5 is
        // stored as 0.25; without vertex colours the factor itself is stored.
        float base[4] = {1, 1, 1, 1};
        int image = -1;
        if (p.material >= 0 && p.material < static_cast<int>(g.materials.size())) {
            const auto& pbr = g.materials[static_cast<size_t>(p.material)].pbrMetallicRoughness;
            if (pbr.baseColorFactor.size() == 4)
                for (int c = 0; c < 4; ++c)
                    base[c] = float(pbr.baseColorFactor[static_cast<size_t>(c)]);
            const int t = pbr.baseColorTexture.index;
            if (t >= 0 && t < static_cast<int>(g.textures.size())) {
                image = g.textures[static_cast<size_t>(t)].source;
                if (image >= static_cast<int>(out.images.size())) image = -1;
            }
        }
        ModelBatch& b = BatchFor(image);
        // The vertices already in the batch. Indices count from the primitive's own start, so with
        // 24 vertices present its index 0 becomes 24.
        const uint32_t first = static_cast<uint32_t>(b.vertexCount());
        for (size_t i = 0; i < count; ++i) {
            const Vector3 v = Mirror(Vector3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]));
            const Vector3 nn = nrm.empty()
                                   ? Vector3(0, 1, 0)
                                   : Mirror(Vector3(nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]));
            b.vertices.insert(b.vertices.end(), {v.x, v.y, v.z, nn.x, nn.y, nn.z});
            b.vertices.insert(b.vertices.end(),
                              {uv.empty() ? 0 : uv[i * 2], uv.empty() ? 0 : uv[i * 2 + 1]});
            for (int c = 0; c < 4; ++c)
                b.vertices.push_back((col.empty() ? 1.0f : col[i * 4 + c]) * base[c]);
            if (joints) {
                for (int c = 0; c < 4; ++c) {
                    const int j = static_cast<int>(jnt[i * 4 + c]);
                    // Only a joint with weight has to exist. Unused slots may hold any number and
                    // are pointed at entry 0, where their zero weight keeps them without effect.
                    if (wgt[i * 4 + c] > 0 && (j < 0 || j >= static_cast<int>(joints->size())))
                        return Fail("skinned mesh of node \"" + n.name + "\" names joint " +
                                    std::to_string(j) + " of a skin of " +
                                    std::to_string(joints->size()));
                    b.vertices.push_back(static_cast<float>(
                        j >= 0 && j < static_cast<int>(joints->size()) ? (*joints)[j] : 0));
                }
                for (int c = 0; c < 4; ++c) b.vertices.push_back(wgt[i * 4 + c]);
            } else {
                // A rigid vertex is written as one bound fully to a single entry, so rigid and
                // skinned meshes share one layout and may share a batch.
                b.vertices.insert(b.vertices.end(), {float(rigid), 0, 0, 0, 1, 0, 0, 0});
            }
        }
        for (float f : idx) {
            if (f < 0 || static_cast<size_t>(f) >= count)
                return Fail("mesh of node \"" + n.name + "\" has an index past its vertices");
            b.indices.push_back(first + static_cast<uint32_t>(f));
        }
        return true;
    }

    // Reads the animations as keys for our nodes, mirrored as Nodes mirrors the rest pose. Each
    // channel keeps its own key times, and the clip lasts until the latest key of its channels.
    bool Clips() {
        for (auto& a : g.animations) {
            ModelClip clip;
            clip.name = a.name;
            for (auto& ch : a.channels) {
                if (ch.target_node < 0 || ch.target_node >= static_cast<int>(newIndex.size()) ||
                    newIndex[ch.target_node] < 0)
                    return Fail("clip \"" + a.name + "\" moves a node outside the scene");
                if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size()))
                    return Fail("clip \"" + a.name + "\" names a missing sampler");
                const auto& s = a.samplers[static_cast<size_t>(ch.sampler)];
                ModelClip::Channel c;
                c.node = newIndex[ch.target_node];
                int comps = 3;
                if (ch.target_path == "translation")
                    c.path = ModelClip::Path::Translation;
                else if (ch.target_path == "rotation")
                    c.path = ModelClip::Path::Rotation, comps = 4;
                else if (ch.target_path == "scale")
                    c.path = ModelClip::Path::Scale;
                else
                    continue;  // morph weights: our models have none
                // A cubic spline output holds three values a key, tangents included, which Sample
                // does not read.
                if (s.interpolation == "CUBICSPLINE")
                    return Fail("clip \"" + a.name + "\" uses cubic splines; use linear keys");
                c.step = s.interpolation == "STEP";
                if (!ReadAccessor(g, s.input, 1, c.times, error) ||
                    !ReadAccessor(g, s.output, comps, c.values, error))
                    return false;
                if (c.times.empty() ||
                    c.values.size() != c.times.size() * static_cast<size_t>(comps))
                    return Fail("clip \"" + a.name + "\" has keys without values");
                // Sample searches the times by bisection, which needs them in order. Equal
                // neighbours are allowed.
                for (size_t i = 1; i < c.times.size(); ++i)
                    if (c.times[i] < c.times[i - 1])
                        return Fail("clip \"" + a.name + "\" has key times that go back");
                for (size_t i = 0; i < c.times.size(); ++i) {
                    float* v = &c.values[i * static_cast<size_t>(comps)];
                    // The same flips as Mirror. Rotations are still stored x, y, z, w here, so
                    // v[1] and v[2] are y and z. Scale keys stay as they are.
                    if (c.path == ModelClip::Path::Translation) v[0] = -v[0];
                    if (c.path == ModelClip::Path::Rotation) v[1] = -v[1], v[2] = -v[2];
                }
                clip.length = std::max(clip.length, c.times.back());
                clip.channels.push_back(std::move(c));
            }
            out.clips.push_back(std::move(clip));
        }
        return true;
    }

    // Marks the batches in which each vertex hangs on its first entry alone, with weights of
    // exactly 1, 0, 0, 0. A single vertex split 0.5 and 0.5 clears the mark for its whole batch.
    static void MarkOneJoint(std::vector<ModelBatch>& batches) {
        for (ModelBatch& b : batches) {
            b.oneJoint = true;
            for (size_t i = 0; i < b.vertexCount() && b.oneJoint; ++i) {
                const float* w = &b.vertices[i * ModelBatch::kStride + 16];
                b.oneJoint = w[0] == 1 && w[1] == 0 && w[2] == 0 && w[3] == 0;
            }
        }
    }

    // Measures the box around the full meshes in the rest pose, each vertex placed by the weighted
    // sum of its palette matrices. Far batches are not counted, and a clip may carry parts beyond
    // the box.
    void Bounds() {
        std::vector<glm::mat4> world, palette;
        out.WorldMatrices(out.RestPose(), world);
        out.Palette(world, palette);
        Vector3 lo(1e30f), hi(-1e30f);
        for (auto& b : out.batches)
            for (size_t i = 0; i < b.vertexCount(); ++i) {
                const float* v = &b.vertices[i * ModelBatch::kStride];
                glm::vec4 p(0);
                for (int c = 0; c < 4; ++c)
                    if (v[16 + c] > 0)
                        p += v[16 + c] * (palette[static_cast<size_t>(v[12 + c])] *
                                          glm::vec4(v[0], v[1], v[2], 1));
                lo = glm::min(lo, Vector3(p));
                hi = glm::max(hi, Vector3(p));
            }
        // The limits start inside out, so without vertices this is false and the bounds keep their
        // initial values.
        if (lo.x <= hi.x) out.boundsMin = lo, out.boundsMax = hi;
        out.restPalette = palette;
    }
};
}  // namespace

// Reads a file afresh on each call; Shared is the way to a common copy. On failure it returns null
// and leaves a message starting with the file's name, or saying it could not be read.
std::shared_ptr<const Model> Model::Load(const std::string& file, std::string& error) {
    std::error_code ec;
    // The form with an error code reports a missing file instead of throwing.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file;
        return nullptr;
    }
    if (size > kMaxModelFile) {
        error = file + " is larger than a model file may be";
        return nullptr;
    }
    tg::Model g;
    tg::TinyGLTF loader;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&g, &err, &warn, file)) {
        error = file + ": " + (err.empty() ? "not a glTF binary file" : err);
        return nullptr;
    }
    auto m = std::make_shared<Model>();
    m->file = file;
    Builder b{g, *m, error, {}, {}, {}};
    // The steps stop at the first failure. Their order matters, as each uses what the ones before
    // it made.
    if (!b.Nodes() || !b.Images() || !b.Skins() || !b.Meshes() || !b.Clips()) {
        error = file + ": " + error;
        return nullptr;
    }
    b.Bounds();
    Builder::MarkOneJoint(m->batches);
    Builder::MarkOneJoint(m->farBatches);
    return m;
}

// Returns the one copy kept for this path for the rest of the run. The lock is not held while
// loading, so a slow file does not hold up other callers. Two threads may thus load the same file
// at once; try_emplace keeps the first stored and gives it to both. A failed load is not
// remembered, so the next call tries again.
std::shared_ptr<const Model> Model::Shared(const std::string& file, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Model>> loaded;
    {
        std::lock_guard lock(mutex);
        auto it = loaded.find(file);
        if (it != loaded.end()) return it->second;
    }
    auto m = Load(file, error);
    if (!m) return nullptr;
    std::lock_guard lock(mutex);
    return loaded.try_emplace(file, m).first->second;
}

// The first clip of that name, or -1, which Sample accepts and ignores.
int Model::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

// The first node of that name in depth-first order, or -1.
int Model::FindNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// Counts the full meshes only, not the far batches.
size_t Model::vertexCount() const {
    size_t n = 0;
    for (auto& b : batches) n += b.vertexCount();
    return n;
}

// One entry a node, in node order. A pose should start from this, since Sample writes only what
// its clip moves.
std::vector<NodePose> Model::RestPose() const {
    std::vector<NodePose> pose(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        pose[i] = {nodes[i].position, nodes[i].rotation, nodes[i].scale};
    return pose;
}

// Writes the clip's values at `time` into the pose and leaves other nodes and paths alone. With a
// length of 2, time 5 is read at 1 when looping and at 2 when not; looping at exactly 2 gives 0
// again.
void Model::Sample(int clip, double time, bool loop, std::vector<NodePose>& pose) const {
    if (clip < 0 || clip >= static_cast<int>(clips.size())) return;
    const ModelClip& c = clips[static_cast<size_t>(clip)];
    double t = time;
    if (c.length > 0)
        t = loop ? std::fmod(std::max(time, 0.0), double(c.length))
                 : std::clamp(time, 0.0, double(c.length));
    const float ft = static_cast<float>(t);
    for (auto& ch : c.channels) {
        if (ch.node >= static_cast<int>(pose.size())) continue;
        const size_t n = ch.times.size();
        // Finds the first key after the time; the one before it is lo. With keys at 0, 0.5 and 1,
        // time 0.6 gives hi = 2, lo = 1 and f = 0.1 / 0.5 = 0.2. Before the first key or past the
        // last, both land on the same key and its value is held. Step channels keep f at 0 and so
        // stay on lo.
        size_t hi = static_cast<size_t>(std::upper_bound(ch.times.begin(), ch.times.end(), ft) -
                                        ch.times.begin());
        size_t lo = hi == 0 ? 0 : hi - 1;
        if (hi >= n) hi = n - 1;
        float f = 0;
        if (hi != lo && !ch.step)
            f = (ft - ch.times[lo]) / std::max(ch.times[hi] - ch.times[lo], 1e-6f);
        NodePose& p = pose[static_cast<size_t>(ch.node)];
        if (ch.path == ModelClip::Path::Rotation) {
            const float* a = &ch.values[lo * 4];
            const float* b = &ch.values[hi * 4];
            // Keys are stored x, y, z, w; the constructor wants w first.
            const Quaternion qa(a[3], a[0], a[1], a[2]), qb(b[3], b[0], b[1], b[2]);
            p.rotation = glm::normalize(glm::slerp(qa, qb, f));
        } else {
            const float* a = &ch.values[lo * 3];
            const float* b = &ch.values[hi * 3];
            const Vector3 v = glm::mix(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2]), f);
            (ch.path == ModelClip::Path::Translation ? p.position : p.scale) = v;
        }
    }
}

void Model::Blend(std::vector<NodePose>& pose, const std::vector<NodePose>& other, float w) {
    for (size_t i = 0; i < pose.size() && i < other.size(); ++i) {
        pose[i].position = glm::mix(pose[i].position, other[i].position, w);
        pose[i].rotation = glm::normalize(glm::slerp(pose[i].rotation, other[i].rotation, w));
        pose[i].scale = glm::mix(pose[i].scale, other[i].scale, w);
    }
}

// Chains each node's placement onto its parent's, giving matrices in the model's own space. The
// parent's matrix is ready when needed only because Nodes stores parents first. The pose must have
// an entry for each node.
void Model::WorldMatrices(const std::vector<NodePose>& pose, std::vector<glm::mat4>& world) const {
    world.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const NodePose& p = pose[i];
        // A point is scaled first, then rotated, then moved.
        glm::mat4 local = glm::translate(glm::mat4(1), p.position) * glm::mat4_cast(p.rotation);
        local = glm::scale(local, p.scale);
        world[i] =
            nodes[i].parent >= 0 ? world[static_cast<size_t>(nodes[i].parent)] * local : local;
    }
}

// The matrices that vertices name by index. Each applies its offset first, taking a rest vertex
// into the joint's space, then the node's current matrix. `world` must come from WorldMatrices of
// this same model.
void Model::Palette(const std::vector<glm::mat4>& world, std::vector<glm::mat4>& palette) const {
    palette.resize(paletteNodes.size());
    for (size_t i = 0; i < paletteNodes.size(); ++i)
        palette[i] = world[static_cast<size_t>(paletteNodes[i])] * paletteOffsets[i];
}

// Null means no model and is not an error. Keys beside "asset" are refused, so a misspelt or extra
// one is reported.
void Codec<ModelRef>::Read(ModelRef& out, const Json& v, LoadContext& ctx,
                           const std::string& path) {
    out = ModelRef{};
    if (v.is_null()) return;
    if (!v.is_object() || v.size() != 1 || !v.contains("asset") || !v["asset"].is_string()) {
        ctx.Error(path, "expected a model as { \"asset\": PATH }, found " + Describe(v));
        return;
    }
    out.path = ctx.ResolveAsset(path, v["asset"].get<std::string>());
    if (out.path.empty()) return;
    std::string error;
    // If loading fails the path stays set while the model is null, so Write still gives back the
    // reference the file had.
    out.model = Model::Shared(ctx.AssetFile(out.path), error);
    if (!out.model) ctx.Error(path, "cannot use the model: " + error);
}

// Writes the path alone, and null for an empty one, which Read turns back into an empty reference.
void Codec<ModelRef>::Write(const ModelRef& m, DumpContext&, Json& out) {
    out = m.path.empty() ? Json(nullptr) : Json{{"asset", m.path}};
}

}  // namespace bb
