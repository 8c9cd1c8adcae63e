#!/usr/bin/env python3
"""Writes the game's models as glTF binary files (.glb) under assets/models/, and the small rig
the loader's test reads. Plain Python: the build never runs this, the files it writes are kept
in the repository. Run it again after changing a model: python3 tools/make_models.py

Models are built from simple solids (boxes, balls, cylinders, cones), each bound whole to one
joint of a skeleton, coloured per vertex so a model is one draw. Models face +z with y up, in
metres, their origin on the ground under them.
"""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# ---- small vector and quaternion helpers -------------------------------------------------------
def quat_euler(x=0.0, y=0.0, z=0.0):
    """Rotation of x, then y, then z degrees about the axes (x, y, z, w)."""
    def axis(ax, deg):
        h = math.radians(deg) / 2
        s = math.sin(h)
        return [s if ax == 0 else 0, s if ax == 1 else 0, s if ax == 2 else 0, math.cos(h)]
    return qmul(axis(2, z), qmul(axis(1, y), axis(0, x)))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz]


def qrot(q, v):
    x, y, z, w = q
    p = [v[0], v[1], v[2], 0]
    r = qmul(qmul(q, p), [-x, -y, -z, w])
    return r[:3]


# ---- solids: (positions, normals, uvs, indices) in their own space -----------------------------
def box(sx, sy, sz, uv_scale=(1, 1)):
    P, N, U, I = [], [], [], []
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0), hx, sz, sy), ((-1, 0, 0), (0, 0, 1), (0, 1, 0), hx, sz, sy),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1), hy, sx, sz), ((0, -1, 0), (1, 0, 0), (0, 0, 1), hy, sx, sz),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0), hz, sx, sy), ((0, 0, -1), (-1, 0, 0), (0, 1, 0), hz, sx, sy)]
    for n, u, v, d, w, h in faces:
        base = len(P)
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            P.append([n[i] * d + u[i] * a * w / 2 + v[i] * b * h / 2 for i in range(3)])
            N.append(list(n))
            U.append([(a + 1) / 2 * w * uv_scale[0], (1 - (b + 1) / 2) * h * uv_scale[1]])
        I += [base, base + 1, base + 2, base, base + 2, base + 3]
    return P, N, U, I


# While a model's coarser stand-in is built: solids get at most this many sides (and a ball
# four rings), cylinders no caps (a limb's ends sit in the body), and parts too small to see
# from afar are left out.
COARSE = {"on": False, "seg": 5, "rings": 4, "smallest": 0.08}


def coarse(seg):
    return min(seg, COARSE["seg"]) if COARSE["on"] else seg


def ball(rx, ry, rz, seg=10, rings=7):
    seg = coarse(seg)
    if COARSE["on"]:
        rings = min(rings, COARSE["rings"])
    P, N, U, I = [], [], [], []
    for r in range(rings + 1):
        t = math.pi * r / rings
        for s in range(seg + 1):
            p = 2 * math.pi * s / seg
            n = [math.sin(t) * math.sin(p), math.cos(t), math.sin(t) * math.cos(p)]
            P.append([n[0] * rx, n[1] * ry, n[2] * rz])
            N.append(n)
            U.append([s / seg, r / rings])
    for r in range(rings):
        for s in range(seg):
            a = r * (seg + 1) + s
            b = a + seg + 1
            I += [a, b, a + 1, a + 1, b, b + 1]
    return P, N, U, I


def cylinder(r0, r1, h, seg=10, axis="y"):
    """Along +y from 0 to h (radius r0 at the bottom, r1 at the top); axis "x" lays it along x,
    centred."""
    seg = coarse(seg)
    P, N, U, I = [], [], [], []
    slope = (r0 - r1) / h
    for s in range(seg + 1):
        p = 2 * math.pi * s / seg
        c, sn = math.cos(p), math.sin(p)
        ln = math.sqrt(1 + slope * slope)
        for y, r in ((0, r0), (h, r1)):
            P.append([sn * r, y, c * r])
            N.append([sn / ln, slope / ln, c / ln])
            U.append([s / seg, y / h])
    for s in range(seg):
        a = s * 2
        I += [a, a + 2, a + 1, a + 1, a + 2, a + 3]
    for y, r, ny in ((0, r0, -1), (h, r1, 1)):
        if r <= 0 or COARSE["on"]:
            continue
        centre = len(P)
        P.append([0, y, 0]); N.append([0, ny, 0]); U.append([0.5, 0.5])
        for s in range(seg + 1):
            p = 2 * math.pi * s / seg
            P.append([math.sin(p) * r, y, math.cos(p) * r]); N.append([0, ny, 0]); U.append([0.5, 0.5])
        # Counter-clockwise seen from outside: the top cap one way round, the bottom the other.
        for s in range(seg):
            I += [centre, centre + 1 + s, centre + 2 + s] if ny > 0 else [centre, centre + 2 + s, centre + 1 + s]
    if axis == "x":
        P = [[p[1] - h / 2, -p[0], p[2]] for p in P]
        N = [[n[1], -n[0], n[2]] for n in N]
    return P, N, U, I


class Mesh:
    """Vertices of a whole model: each solid placed, coloured and bound to one joint."""

    def __init__(self):
        self.P, self.N, self.U, self.C, self.J, self.I = [], [], [], [], [], []

    def add(self, solid, colour, joint=0, at=(0, 0, 0), rot=(0, 0, 0)):
        P, N, U, I = solid
        if COARSE["on"] and max(max(p[i] for p in P) - min(p[i] for p in P) for i in range(3)) < COARSE["smallest"]:
            return
        q = quat_euler(*rot)
        base = len(self.P)
        for p, n, u in zip(P, N, U):
            rp = qrot(q, p)
            self.P.append([rp[0] + at[0], rp[1] + at[1], rp[2] + at[2]])
            self.N.append(qrot(q, n))
            self.U.append(u)
            self.C.append(list(colour) + [1.0] if len(colour) == 3 else list(colour))
            self.J.append(joint)
        self.I += [base + i for i in I]


# ---- the file ----------------------------------------------------------------------------------
class Glb:
    def __init__(self):
        self.bin = bytearray()
        self.g = {"asset": {"version": "2.0", "generator": "Brumbolt make_models.py"},
                  "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                  "accessors": [], "bufferViews": [], "buffers": [], "materials": []}

    def view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        v = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            v["target"] = target
        self.bin += data
        self.g["bufferViews"].append(v)
        return len(self.g["bufferViews"]) - 1

    def accessor(self, values, kind, comps, ctype=5126, target=None, bounds=False):
        fmt = {5126: "f", 5125: "I", 5121: "B", 5123: "H"}[ctype]
        flat = [x for v in values for x in (v if isinstance(v, (list, tuple)) else [v])]
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        a = {"bufferView": self.view(data, target), "componentType": ctype,
             "count": len(values), "type": kind}
        if bounds:
            a["min"] = [min(v[i] for v in values) for i in range(comps)]
            a["max"] = [max(v[i] for v in values) for i in range(comps)]
        self.g["accessors"].append(a)
        return len(self.g["accessors"]) - 1

    def node(self, name, parent=None, t=None, r=None, s=None):
        n = {"name": name}
        if t: n["translation"] = list(t)
        if r: n["rotation"] = list(r)
        if s: n["scale"] = list(s)
        self.g["nodes"].append(n)
        i = len(self.g["nodes"]) - 1
        if parent is None:
            self.g["scenes"][0]["nodes"].append(i)
        else:
            self.g["nodes"][parent].setdefault("children", []).append(i)
        return i

    def material(self, texture_png=None):
        m = {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0,
                                      "roughnessFactor": 1}}
        if texture_png:
            self.g.setdefault("images", []).append(
                {"bufferView": self.view(texture_png), "mimeType": "image/png"})
            self.g.setdefault("samplers", []).append({"magFilter": 9729, "minFilter": 9987})
            self.g.setdefault("textures", []).append(
                {"source": len(self.g["images"]) - 1, "sampler": len(self.g["samplers"]) - 1})
            m["pbrMetallicRoughness"]["baseColorTexture"] = {"index": len(self.g["textures"]) - 1}
        self.g["materials"].append(m)
        return len(self.g["materials"]) - 1

    def mesh(self, m, material, skinned):
        return self.mesh_of([(m, material)], skinned)

    def mesh_of(self, parts, skinned):
        prims = [self.primitive(m, material, skinned) for m, material in parts]
        self.g["meshes"].append({"primitives": prims})
        return len(self.g["meshes"]) - 1

    def primitive(self, m, material, skinned):
        attrs = {"POSITION": self.accessor(m.P, "VEC3", 3, target=34962, bounds=True),
                 "NORMAL": self.accessor(m.N, "VEC3", 3, target=34962),
                 "TEXCOORD_0": self.accessor(m.U, "VEC2", 2, target=34962),
                 "COLOR_0": self.accessor(m.C, "VEC4", 4, target=34962)}
        if skinned:
            attrs["JOINTS_0"] = self.accessor([[j, 0, 0, 0] for j in m.J], "VEC4", 4, 5121, 34962)
            attrs["WEIGHTS_0"] = self.accessor([[1.0, 0, 0, 0] for _ in m.J], "VEC4", 4, target=34962)
        return {"attributes": attrs, "indices": self.accessor(m.I, "SCALAR", 1, 5125, 34963),
                "material": material}

    def skin(self, joints, world_positions):
        # Joints are only translated at rest, so each inverse bind matrix is a translation back.
        ibm = []
        for p in world_positions:
            ibm.append([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p[0], -p[1], -p[2], 1])
        self.g.setdefault("skins", []).append(
            {"joints": joints, "inverseBindMatrices": self.accessor(ibm, "MAT4", 16)})
        return len(self.g["skins"]) - 1

    def animation(self, name, channels):
        """channels: list of (node, path, times, values)."""
        anim = {"name": name, "samplers": [], "channels": []}
        for node, path, times, values in channels:
            kind = "VEC4" if path == "rotation" else "VEC3"
            inp = self.accessor(times, "SCALAR", 1)
            self.g["accessors"][inp]["min"] = [min(times)]
            self.g["accessors"][inp]["max"] = [max(times)]
            out = self.accessor(values, kind, 4 if kind == "VEC4" else 3)
            anim["samplers"].append({"input": inp, "output": out, "interpolation": "LINEAR"})
            anim["channels"].append({"sampler": len(anim["samplers"]) - 1,
                                     "target": {"node": node, "path": path}})
        self.g.setdefault("animations", []).append(anim)

    def write(self, path):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.g["buffers"] = [{"byteLength": len(self.bin)}]
        js = json.dumps(self.g, separators=(",", ":")).encode()
        while len(js) % 4:
            js += b" "
        out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(js) + 8 + len(self.bin))
        out += struct.pack("<II", len(js), 0x4E4F534A) + js
        out += struct.pack("<II", len(self.bin), 0x004E4942) + bytes(self.bin)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(out)


def png(width, height, pixel):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# ---- characters --------------------------------------------------------------------------------
# Joints of every character, with the parent and the rest position (model space).
def skeleton(h):
    """h: scale of a 1.8 m person."""
    return [("hips", None, (0, 0.95 * h, 0)), ("spine", "hips", (0, 1.15 * h, 0)),
            ("head", "spine", (0, 1.55 * h, 0)), ("jaw", "head", (0, 1.5 * h, 0.08 * h)),
            ("arm.L", "spine", (0.25 * h, 1.45 * h, 0)), ("forearm.L", "arm.L", (0.27 * h, 1.12 * h, 0)),
            ("arm.R", "spine", (-0.25 * h, 1.45 * h, 0)), ("forearm.R", "arm.R", (-0.27 * h, 1.12 * h, 0)),
            ("leg.L", "hips", (0.11 * h, 0.92 * h, 0)), ("shin.L", "leg.L", (0.11 * h, 0.5 * h, 0)),
            ("leg.R", "hips", (-0.11 * h, 0.92 * h, 0)), ("shin.R", "leg.R", (-0.11 * h, 0.5 * h, 0))]


def key(times, eulers):
    return times, [quat_euler(*e) for e in eulers]


def character_clips(h, kind):
    """Clips as {name: (length, {joint: (times, rotations)}, hip-height keys or None)}."""
    c = {}
    def swing(length, leg, arm, knee, lean=0, bob=0.0):
        t = [0, length / 4, length / 2, 3 * length / 4, length]
        tracks = {
            "leg.L": key(t, [(leg, 0, 0), (0, 0, 0), (-leg, 0, 0), (0, 0, 0), (leg, 0, 0)]),
            "leg.R": key(t, [(-leg, 0, 0), (0, 0, 0), (leg, 0, 0), (0, 0, 0), (-leg, 0, 0)]),
            "shin.L": key(t, [(0, 0, 0), (knee, 0, 0), (0, 0, 0), (0, 0, 0), (0, 0, 0)]),
            "shin.R": key(t, [(0, 0, 0), (0, 0, 0), (0, 0, 0), (knee, 0, 0), (0, 0, 0)]),
            "arm.L": key(t, [(-arm, 0, 0), (0, 0, 0), (arm, 0, 0), (0, 0, 0), (-arm, 0, 0)]),
            "arm.R": key(t, [(arm, 0, 0), (0, 0, 0), (-arm, 0, 0), (0, 0, 0), (arm, 0, 0)]),
            "spine": key([0, length], [(lean, 0, 0), (lean, 0, 0)]),
        }
        hip = (t, [0.95 * h, 0.95 * h - bob, 0.95 * h, 0.95 * h - bob, 0.95 * h]) if bob else None
        return tracks, hip
    def pose(length, frames):
        """frames: list of (time, {joint: euler})."""
        joints = sorted({j for _, f in frames for j in f})
        tracks = {}
        for j in joints:
            tracks[j] = key([t for t, _ in frames], [f.get(j, (0, 0, 0)) for _, f in frames])
        return tracks, None
    breathe = pose(2.0, [(0, {"spine": (0, 0, 0), "arm.L": (0, 0, 8), "arm.R": (0, 0, -8), "head": (0, 0, 0)}),
                         (1, {"spine": (4, 0, 0), "arm.L": (0, 0, 12), "arm.R": (0, 0, -12), "head": (-4, 0, 0)}),
                         (2, {"spine": (0, 0, 0), "arm.L": (0, 0, 8), "arm.R": (0, 0, -8), "head": (0, 0, 0)})])
    c["idle"] = (2.0,) + breathe
    c["walk"] = (1.0,) + swing(1.0, 28, 30, 40, 4, 0.03 * h)
    fall = pose(1.0, [(0, {"spine": (0, 0, 0)}), (0.5, {"spine": (-60, 0, 0), "arm.L": (0, 0, 80), "arm.R": (0, 0, -80), "head": (-20, 0, 0)}),
                      (1.0, {"spine": (-85, 0, 0), "arm.L": (0, 0, 100), "arm.R": (0, 0, -100), "leg.L": (-20, 0, 0), "leg.R": (-20, 0, 0)})])
    c["fall"] = (1.0,) + fall
    if kind == "person":
        c["talk"] = (1.5,) + pose(1.5, [(0, {"arm.R": (0, 0, -10), "forearm.R": (0, 0, 0), "jaw": (0, 0, 0), "head": (0, 0, 0)}),
                                        (0.4, {"arm.R": (-50, 0, -20), "forearm.R": (-60, 0, 0), "jaw": (14, 0, 0), "head": (0, 10, 0)}),
                                        (0.8, {"arm.R": (-40, 0, -30), "forearm.R": (-40, 0, 0), "jaw": (0, 0, 0), "head": (0, -8, 0)}),
                                        (1.1, {"arm.R": (-50, 0, -20), "forearm.R": (-60, 0, 0), "jaw": (14, 0, 0), "head": (0, 5, 0)}),
                                        (1.5, {"arm.R": (0, 0, -10), "forearm.R": (0, 0, 0), "jaw": (0, 0, 0), "head": (0, 0, 0)})])
        c.update(person_activity_clips(h, pose))
        return c
    c["run"] = (0.7,) + swing(0.7, 45, 55, 70, 14, 0.06 * h)
    c["attack"] = (1.2,) + pose(1.2, [(0, {}), (0.45, {"arm.L": (-150, 0, 10), "arm.R": (-150, 0, -10), "spine": (-15, 0, 0), "jaw": (25, 0, 0)}),
                                      (0.7, {"arm.L": (-20, 0, 0), "arm.R": (-20, 0, 0), "spine": (35, 0, 0), "jaw": (30, 0, 0)}),
                                      (1.2, {})])
    c["push"] = (1.0,) + pose(1.0, [(0, {"arm.L": (-80, 0, 0), "arm.R": (-80, 0, 0), "spine": (20, 0, 0), "leg.L": (25, 0, 0), "leg.R": (-25, 0, 0)}),
                                    (0.5, {"arm.L": (-95, 0, 0), "arm.R": (-95, 0, 0), "spine": (25, 0, 0), "leg.L": (-20, 0, 0), "leg.R": (25, 0, 0)}),
                                    (1.0, {"arm.L": (-80, 0, 0), "arm.R": (-80, 0, 0), "spine": (20, 0, 0), "leg.L": (25, 0, 0), "leg.R": (-25, 0, 0)})])
    c["pickup"] = (1.0,) + pose(1.0, [(0, {}), (0.45, {"spine": (60, 0, 0), "arm.L": (-60, 0, 0), "arm.R": (-60, 0, 0), "leg.L": (-30, 0, 0), "leg.R": (-30, 0, 0), "shin.L": (50, 0, 0), "shin.R": (50, 0, 0)}),
                                      (1.0, {"arm.L": (-90, 0, 0), "arm.R": (-90, 0, 0), "forearm.L": (-40, 0, 0), "forearm.R": (-40, 0, 0)})])
    c["getin"] = (1.0,) + pose(1.0, [(0, {}), (0.5, {"leg.L": (-70, 0, 0), "spine": (20, 0, 0), "arm.L": (-60, 0, 0)}), (1.0, {"leg.L": (-90, 0, 0), "leg.R": (-90, 0, 0), "shin.L": (90, 0, 0), "shin.R": (90, 0, 0)})])
    c["dance"] = (1.6,) + pose(1.6, [(0, {"arm.L": (0, 0, 150), "arm.R": (0, 0, -40), "spine": (0, 0, 10), "hips": (0, 20, 0)}),
                                     (0.8, {"arm.L": (0, 0, 40), "arm.R": (0, 0, -150), "spine": (0, 0, -10), "hips": (0, -20, 0)}),
                                     (1.6, {"arm.L": (0, 0, 150), "arm.R": (0, 0, -40), "spine": (0, 0, 10), "hips": (0, 20, 0)})])
    c["exercise"] = (1.2,) + pose(1.2, [(0, {"arm.L": (0, 0, 90), "arm.R": (0, 0, -90)}),
                                        (0.6, {"arm.L": (0, 0, 170), "arm.R": (0, 0, -170), "leg.L": (0, 0, 20), "leg.R": (0, 0, -20)}),
                                        (1.2, {"arm.L": (0, 0, 90), "arm.R": (0, 0, -90)})])
    c["celebrate"] = (1.0,) + pose(1.0, [(0, {"arm.L": (0, 0, 160), "arm.R": (0, 0, -160), "jaw": (25, 0, 0)}),
                                         (0.5, {"arm.L": (0, 0, 130), "arm.R": (0, 0, -130), "head": (-20, 0, 0), "jaw": (10, 0, 0)}),
                                         (1.0, {"arm.L": (0, 0, 160), "arm.R": (0, 0, -160), "jaw": (25, 0, 0)})])
    c["hit"] = (0.6,) + pose(0.6, [(0, {}), (0.15, {"spine": (-25, 0, 0), "head": (-25, 0, 0), "arm.L": (0, 0, 40), "arm.R": (0, 0, -40)}), (0.6, {})])
    return c


# The right arm as an armed walker holds it: upper arm a little forward, forearm raised, so the
# fist stays put and a weapon the level places there stays in it.
ARMED_ARM_R = (-15, 0, 0)
ARMED_FOREARM_R = (-75, 0, 0)


def armed_fist(h):
    """Where the right fist is (model space) while the arm is held as ARMED_* say."""
    bones = {name: pos for name, _, pos in skeleton(h)}
    shoulder, elbow, fist = bones["arm.R"], bones["forearm.R"], (-0.27 * h, 0.8 * h, 0)
    q1 = quat_euler(*ARMED_ARM_R)
    q12 = qmul(q1, quat_euler(*ARMED_FOREARM_R))
    a = qrot(q1, [elbow[i] - shoulder[i] for i in range(3)])
    b = qrot(q12, [fist[i] - elbow[i] for i in range(3)])
    return [round(shoulder[i] + a[i] + b[i], 4) for i in range(3)]


def person_activity_clips(h, pose):
    """What the people do besides standing, walking and talking: dancing, exercising, cheering.
    Each is {name: (length, tracks, hip keys)}; hip keys move the hips (x, y, z) in model space,
    which the lying and leaning exercises need to bring the body down to the floor."""
    c = {}
    stand = 0.95 * h

    def at(times, points):
        return times, [list(p) for p in points]

    # Two dances, so a row of dancers is not one dancer copied.
    # Knees bent as the hips dip, so the feet stay on the floor.
    bend = {"leg.L": (-20, 0, 0), "leg.R": (-20, 0, 0), "shin.L": (40, 0, 0), "shin.R": (40, 0, 0)}
    t = [0, 0.4, 0.8, 1.2, 1.6]
    tracks, _ = pose(1.6, [(0, {"arm.L": (0, 0, 150), "arm.R": (0, 0, -40), "spine": (0, 0, 10), "hips": (0, 20, 0), "leg.L": (0, 0, 8), "head": (0, 0, 8)}),
                           (0.4, {"arm.L": (-40, 0, 90), "arm.R": (-40, 0, -90), "forearm.L": (-60, 0, 0), "forearm.R": (-60, 0, 0), **bend}),
                           (0.8, {"arm.L": (0, 0, 40), "arm.R": (0, 0, -150), "spine": (0, 0, -10), "hips": (0, -20, 0), "leg.R": (0, 0, -8), "head": (0, 0, -8)}),
                           (1.2, {"arm.L": (-40, 0, 90), "arm.R": (-40, 0, -90), "forearm.L": (-60, 0, 0), "forearm.R": (-60, 0, 0), **bend}),
                           (1.6, {"arm.L": (0, 0, 150), "arm.R": (0, 0, -40), "spine": (0, 0, 10), "hips": (0, 20, 0), "leg.L": (0, 0, 8), "head": (0, 0, 8)})])
    c["dance"] = (1.6, tracks, at(t, [(0, stand, 0), (0, stand - 0.06 * h, 0), (0, stand, 0), (0, stand - 0.06 * h, 0), (0, stand, 0)]))
    t = [0, 0.25, 0.5, 0.75, 1.0]
    tracks, _ = pose(1.0, [(0, {"arm.L": (-150, 0, 20), "arm.R": (-30, 0, -20), "forearm.R": (-70, 0, 0), "leg.L": (-30, 0, 0), "shin.L": (50, 0, 0), "spine": (0, 15, 0)}),
                           (0.25, {"arm.L": (-90, 0, 30), "arm.R": (-90, 0, -30), "forearm.L": (-40, 0, 0), "forearm.R": (-40, 0, 0), **bend}),
                           (0.5, {"arm.R": (-150, 0, -20), "arm.L": (-30, 0, 20), "forearm.L": (-70, 0, 0), "leg.R": (-30, 0, 0), "shin.R": (50, 0, 0), "spine": (0, -15, 0)}),
                           (0.75, {"arm.L": (-90, 0, 30), "arm.R": (-90, 0, -30), "forearm.L": (-40, 0, 0), "forearm.R": (-40, 0, 0), **bend}),
                           (1.0, {"arm.L": (-150, 0, 20), "arm.R": (-30, 0, -20), "forearm.R": (-70, 0, 0), "leg.L": (-30, 0, 0), "shin.L": (50, 0, 0), "spine": (0, 15, 0)})])
    c["dance2"] = (1.0, tracks, at(t, [(0, stand + 0.04 * h, 0), (0, stand - 0.05 * h, 0), (0, stand + 0.04 * h, 0), (0, stand - 0.05 * h, 0), (0, stand + 0.04 * h, 0)]))

    # Arms up and a hop.
    tracks, _ = pose(1.0, [(0, {"arm.L": (0, 0, 160), "arm.R": (0, 0, -160), "jaw": (20, 0, 0)}),
                           (0.3, {"arm.L": (0, 0, 130), "arm.R": (0, 0, -130), "forearm.L": (0, 0, 30), "forearm.R": (0, 0, -30), "head": (-15, 0, 0), "jaw": (8, 0, 0), "shin.L": (30, 0, 0), "shin.R": (30, 0, 0)}),
                           (0.6, {"arm.L": (0, 0, 165), "arm.R": (0, 0, -165), "jaw": (20, 0, 0)}),
                           (1.0, {"arm.L": (0, 0, 160), "arm.R": (0, 0, -160), "jaw": (20, 0, 0)})])
    c["cheer"] = (1.0, tracks, at([0, 0.3, 0.6, 1.0], [(0, stand, 0), (0, stand + 0.15 * h, 0), (0, stand, 0), (0, stand, 0)]))

    # Sit-ups: on the back, knees up, the trunk curling up to the knees and down again.
    down = {"hips": (-90, 0, 0), "leg.L": (-45, 0, 0), "leg.R": (-45, 0, 0), "shin.L": (90, 0, 0), "shin.R": (90, 0, 0),
            "arm.L": (-160, 0, 0), "arm.R": (-160, 0, 0), "forearm.L": (-30, 0, 0), "forearm.R": (-30, 0, 0)}
    up = dict(down, spine=(75, 0, 0), head=(15, 0, 0), **{"arm.L": (-140, 0, 10), "arm.R": (-140, 0, -10)})
    tracks, _ = pose(1.4, [(0, down), (0.7, up), (1.4, down)])
    lie = (0, 0.12 * h, -0.2 * h)
    c["situps"] = (1.4, tracks, at([0, 1.4], [lie, lie]))

    # Push-ups: the body a plank on hands and toes, the arms bending and straightening.
    def plank(tilt, arm, forearm):
        return {"hips": (tilt, 0, 0), "arm.L": (arm, 0, 4), "arm.R": (arm, 0, -4),
                "forearm.L": (forearm, 0, 0), "forearm.R": (forearm, 0, 0), "head": (-tilt * 0.5, 0, 0),
                "leg.L": (0, 0, 3), "leg.R": (0, 0, -3)}
    # Straight arms reach the floor at 62 degrees; bent ones (the elbows out behind) at 76.
    tracks, _ = pose(1.2, [(0, plank(62, -62, 0)), (0.6, plank(76, -18, -116)), (1.2, plank(62, -62, 0))])
    high, low = (0, 0.92 * h * math.cos(math.radians(62)), 0.35 * h), (0, 0.92 * h * math.cos(math.radians(76)), 0.35 * h)
    c["pushups"] = (1.2, tracks, at([0, 0.6, 1.2], [high, low, high]))

    # Arm circles: arms out to the sides, the hands going round.
    t = [0, 0.25, 0.5, 0.75, 1.0]
    circle = [(-25, 0, 0), (0, 0, 25), (25, 0, 0), (0, 0, -25), (-25, 0, 0)]
    frames = []
    for ti, (dx, _, dz) in zip(t, circle):
        frames.append((ti, {"arm.L": (dx, 0, 90 + dz), "arm.R": (dx, 0, -90 - dz), "leg.L": (0, 0, 6), "leg.R": (0, 0, -6)}))
    tracks, _ = pose(1.0, frames)
    c["armcircles"] = (1.0, tracks, None)

    # Stretches, arms up, bending to one side and back: two, one a side, so a warm-up that
    # alternates them bends the body from side to side.
    for name, side in (("stretch", 1), ("stretch2", -1)):
        up = {"arm.L": (0, 0, 170), "arm.R": (0, 0, -170)}
        bent = {"arm.L": (0, 0, 175 if side > 0 else 150), "arm.R": (0, 0, -150 if side > 0 else -175),
                "spine": (0, 0, 25 * side), "head": (0, 0, 10 * side), "leg.L": (0, 0, 10), "leg.R": (0, 0, -10)}
        tracks, _ = pose(1.0, [(0, up), (0.5, bent), (1.0, up)])
        c[name] = (1.0, tracks, None)

    # Trunk twists, hands on the hips, feet apart: for the belly.
    def twist(a):
        return {"spine": (0, a, 0), "head": (0, a * 0.4, 0), "arm.L": (0, 0, 35), "arm.R": (0, 0, -35),
                "forearm.L": (0, 0, -80), "forearm.R": (0, 0, 80), "leg.L": (0, 0, 10), "leg.R": (0, 0, -10)}
    tracks, _ = pose(1.2, [(0, twist(40)), (0.6, twist(-40)), (1.2, twist(40))])
    c["twist"] = (1.2, tracks, None)

    # Walking armed: legs as in a walk, the left arm swinging, the right fist held still.
    t = [0, 0.25, 0.5, 0.75, 1.0]
    tracks = {
        "leg.L": key(t, [(28, 0, 0), (0, 0, 0), (-28, 0, 0), (0, 0, 0), (28, 0, 0)]),
        "leg.R": key(t, [(-28, 0, 0), (0, 0, 0), (28, 0, 0), (0, 0, 0), (-28, 0, 0)]),
        "shin.L": key(t, [(0, 0, 0), (40, 0, 0), (0, 0, 0), (0, 0, 0), (0, 0, 0)]),
        "shin.R": key(t, [(0, 0, 0), (0, 0, 0), (0, 0, 0), (40, 0, 0), (0, 0, 0)]),
        "arm.L": key(t, [(-30, 0, 0), (0, 0, 0), (30, 0, 0), (0, 0, 0), (-30, 0, 0)]),
        "arm.R": key([0, 1.0], [ARMED_ARM_R, ARMED_ARM_R]),
        "forearm.R": key([0, 1.0], [ARMED_FOREARM_R, ARMED_FOREARM_R]),
    }
    c["armedwalk"] = (1.0, tracks, None)
    return c


def character_mesh(J, h, colours, kind, extra):
    skin, shirt, trousers, hair, eyes = colours
    m = Mesh()
    w = 1.6 if kind == "monster" else 1.0
    # body
    m.add(ball(0.2 * h * w, 0.16 * h, 0.14 * h * w), trousers, J["hips"], (0, 0.95 * h, 0))
    m.add(ball(0.24 * h * w, 0.3 * h, 0.17 * h * w), shirt, J["spine"], (0, 1.28 * h, 0))
    m.add(ball(0.12 * h * (1.3 if kind == "monster" else 1), 0.13 * h, 0.12 * h * (1.2 if kind == "monster" else 1)), skin, J["head"], (0, 1.66 * h, 0.01 * h))
    # eyes look forward (+z)
    for sx in (1, -1):
        m.add(ball(0.03 * h, 0.035 * h, 0.02 * h, 6, 4), eyes, J["head"], (sx * 0.05 * h, 1.69 * h, 0.12 * h * (1.15 if kind == "monster" else 1)))
        m.add(ball(0.014 * h, 0.016 * h, 0.01 * h, 5, 3), (0.05, 0.05, 0.05), J["head"], (sx * 0.05 * h, 1.69 * h, 0.14 * h * (1.15 if kind == "monster" else 1)))
    m.add(box(0.14 * h * (1.4 if kind == "monster" else 0.8), 0.04 * h, 0.1 * h), (0.5, 0.12, 0.12) if kind == "monster" else skin, J["jaw"], (0, 1.56 * h, 0.09 * h))
    # arms, legs
    arm_r = 0.07 * h * (1.7 if kind == "monster" else 1)
    for side, sx in (("L", 1), ("R", -1)):
        m.add(cylinder(arm_r, arm_r * 0.85, 0.33 * h), shirt, J["arm." + side], (sx * 0.27 * h, 1.12 * h, 0))
        m.add(cylinder(arm_r * 0.8, arm_r * 0.7, 0.3 * h), skin, J["forearm." + side], (sx * 0.27 * h, 0.82 * h, 0))
        m.add(ball(arm_r * 1.1, arm_r * 1.1, arm_r * 1.1, 6, 4), skin, J["forearm." + side], (sx * 0.27 * h, 0.8 * h, 0))
        m.add(cylinder(0.075 * h * w, 0.065 * h * w, 0.42 * h), trousers, J["leg." + side], (sx * 0.11 * h, 0.5 * h, 0))
        m.add(cylinder(0.06 * h * w, 0.05 * h * w, 0.46 * h), trousers, J["shin." + side], (sx * 0.11 * h, 0.04 * h, 0))
        m.add(box(0.11 * h * w, 0.06 * h, 0.2 * h), hair, J["shin." + side], (sx * 0.11 * h, 0.03 * h, 0.04 * h))
    extra(m, J, h)
    return m


def build_character(path, h, colours, kind, extra):
    """colours: skin, shirt, trousers, hair/horns, eyes. extra(mesh, joint_index, h) adds parts."""
    bones = skeleton(h)
    names = [b[0] for b in bones]
    glb = Glb()
    root = glb.node("root")
    nodes, world = {}, {}
    for name, parent, pos in bones:
        pw = world[parent] if parent else (0, 0, 0)
        local = [pos[i] - pw[i] for i in range(3)]
        nodes[name] = glb.node(name, nodes[parent] if parent else root, t=local)
        world[name] = pos
    J = {n: i for i, n in enumerate(names)}
    m = character_mesh(J, h, colours, kind, extra)
    COARSE["on"] = True
    far = character_mesh(J, h, colours, kind, extra)
    COARSE["on"] = False
    mat = glb.material()
    skin = glb.skin([nodes[n] for n in names], [world[n] for n in names])
    body = glb.node("body", root)
    glb.g["nodes"][body]["mesh"] = glb.mesh(m, mat, True)
    glb.g["nodes"][body]["skin"] = skin
    # A coarser body stands in once the model is under a tenth of the screen's height (glTF's
    # MSFT_lod: the body names the stand-in, a node outside the scene, on the same skin).
    glb.g["nodes"].append({"name": "body.far", "mesh": glb.mesh(far, mat, True), "skin": skin})
    glb.g["nodes"][body]["extensions"] = {"MSFT_lod": {"ids": [len(glb.g["nodes"]) - 1]}}
    glb.g["nodes"][body]["extras"] = {"MSFT_screencoverage": [0.1]}
    glb.g["extensionsUsed"] = ["MSFT_lod"]
    for name, (length, tracks, hip) in character_clips(h, kind).items():
        channels = []
        for j, (times, rots) in tracks.items():
            channels.append((nodes[j], "rotation", times, rots))
        if hip:
            times, ys = hip
            # Hip keys are heights, or whole positions where the body leaves its feet.
            channels.append((nodes["hips"], "translation", times,
                             [list(y) if isinstance(y, list) else [0, y, 0] for y in ys]))
        # Every clip keys every joint it leaves alone at rest at both ends, so blends settle.
        keyed = set(tracks)
        for j in names:
            if j not in keyed:
                channels.append((nodes[j], "rotation", [0, length], [quat_euler(), quat_euler()]))
        glb.animation(name, channels)
    glb.write(path)


def monster_extra(m, J, h):
    horn = (0.92, 0.88, 0.75)
    for sx in (1, -1):
        m.add(cylinder(0.05 * h, 0.0, 0.22 * h, 8), horn, J["head"], (sx * 0.1 * h, 1.76 * h, 0), (0, 0, -sx * 35))
    for i in range(4):
        m.add(cylinder(0.045 * h, 0.0, 0.14 * h, 6), horn, J["spine"], (0, (1.5 - i * 0.1) * h, -0.16 * h), (-70, 0, 0))
    for i in range(3):  # teeth
        m.add(box(0.02 * h, 0.03 * h, 0.02 * h), (1, 1, 0.95), J["jaw"], ((i - 1) * 0.05 * h, 1.585 * h, 0.135 * h))
    for sx in (1, -1):  # claws
        for k in (-1, 0, 1):
            m.add(cylinder(0.02 * h, 0.0, 0.07 * h, 5), horn, J["forearm." + sx_name(sx)], (sx * 0.27 * h + k * 0.04 * h, 0.72 * h, 0.03 * h), (180, 0, 0))


def sx_name(sx):
    return "L" if sx > 0 else "R"


def no_extra(m, J, h):
    pass


def hat(colour, tall=0.12):
    def extra(m, J, h):
        m.add(cylinder(0.14 * h, 0.14 * h, 0.015 * h, 12), colour, J["head"], (0, 1.76 * h, 0))
        m.add(cylinder(0.09 * h, 0.085 * h, tall * h, 12), colour, J["head"], (0, 1.76 * h, 0))
    return extra


def hair(colour):
    def extra(m, J, h):
        m.add(ball(0.125 * h, 0.08 * h, 0.125 * h, 10, 5), colour, J["head"], (0, 1.74 * h, -0.01 * h))
        m.add(box(0.2 * h, 0.16 * h, 0.05 * h), colour, J["head"], (0, 1.64 * h, -0.11 * h))
    return extra


def enemy_extra(m, J, h):
    m.add(box(0.26 * h, 0.05 * h, 0.05 * h), (0.1, 0.1, 0.1), J["head"], (0, 1.7 * h, 0.115 * h))  # mask
    m.add(box(0.06 * h, 0.06 * h, 0.4 * h), (0.2, 0.2, 0.2), J["forearm.R"], (-0.27 * h, 0.82 * h, 0.15 * h))  # baton


# ---- cars, trees, a building -------------------------------------------------------------------
def build_car(path, colour, length=4.4, width=2.0, height=1.2, cabin=True, truck=False):
    glb = Glb()
    root = glb.node("root")
    body = glb.node("body", root)
    m = Mesh()
    wheel_r = 0.42 if not truck else 0.55
    m.add(box(width, height * 0.6, length), colour, 0, (0, wheel_r + height * 0.25, 0))
    glass = (0.35, 0.5, 0.7)
    if truck:
        m.add(box(width, height * 1.2, length * 0.3), colour, 0, (0, wheel_r + height * 0.8, length * 0.33))
        m.add(box(width * 0.9, height * 0.5, 0.05), glass, 0, (0, wheel_r + height * 1.05, length * 0.48))
        # A flatbed, so what it carries stays in sight: a plank floor, low side rails, a headboard.
        bed = (0.55, 0.4, 0.25)
        top = wheel_r + height * 0.55
        m.add(box(width * 1.02, 0.12, length * 0.62), bed, 0, (0, top + 0.06, -length * 0.18))
        for sx in (1, -1):
            m.add(box(0.08, 0.3, length * 0.62), bed, 0, (sx * width * 0.5, top + 0.27, -length * 0.18))
        m.add(box(width * 1.02, 0.7, 0.08), bed, 0, (0, top + 0.47, length * 0.13))
    elif cabin:
        m.add(box(width * 0.86, height * 0.55, length * 0.48), glass, 0, (0, wheel_r + height * 0.8, -length * 0.06))
        m.add(box(width * 0.88, height * 0.06, length * 0.5), colour, 0, (0, wheel_r + height * 1.08, -length * 0.06))
    for sx in (1, -1):
        m.add(box(0.3, 0.16, 0.05), (1, 0.95, 0.7), 0, (sx * width * 0.33, wheel_r + height * 0.3, length / 2 + 0.01))
        m.add(box(0.3, 0.14, 0.05), (0.9, 0.1, 0.1), 0, (sx * width * 0.33, wheel_r + height * 0.3, -length / 2 - 0.01))
    glb.g["nodes"][body]["mesh"] = glb.mesh(m, glb.material(), False)
    tyre = (0.08, 0.08, 0.08)
    axle = length * 0.34
    for name, sx, sz in (("wheel.FL", 1, 1), ("wheel.FR", -1, 1), ("wheel.RL", 1, -1), ("wheel.RR", -1, -1)):
        w = glb.node(name, root, t=(sx * (width / 2 - 0.12), wheel_r, sz * axle))
        wm = Mesh()
        wm.add(cylinder(wheel_r, wheel_r, 0.32, 12, "x"), tyre)
        wm.add(box(0.34, wheel_r * 0.9, 0.12), (0.75, 0.75, 0.78))
        wm.add(box(0.34, 0.12, wheel_r * 0.9), (0.75, 0.75, 0.78))
        glb.g["nodes"][w]["mesh"] = glb.mesh(wm, 0, False)
    glb.write(path)


def build_tree(path):
    glb = Glb()
    n = glb.node("tree")
    m = Mesh()
    m.add(cylinder(0.22, 0.16, 2.2, 8), (0.42, 0.28, 0.16))
    for y, r, hh, c in ((1.5, 1.5, 1.9, (0.2, 0.5, 0.22)), (2.5, 1.2, 1.7, (0.24, 0.58, 0.26)), (3.4, 0.85, 1.4, (0.28, 0.64, 0.3))):
        m.add(cylinder(r, 0.0, hh, 10), c, 0, (0, y, 0))
    glb.g["nodes"][n]["mesh"] = glb.mesh(m, glb.material(), False)
    glb.write(path)


def build_building(path):
    """A unit block (1 x 1 x 1, origin at its centre, like the cube it replaces) with windows: the
    texture repeats once a storey, so a scaled block shows a storey a metre or so of scale."""
    def window(x, y):
        wx, wy = x % 32, y % 32
        if 6 <= wx < 26 and 8 <= wy < 26:
            lit = ((x // 32) * 7 + (y // 32) * 3) % 5 == 0
            return (250, 225, 140) if lit else (70, 95, 130) if wy > 12 else (110, 140, 175)
        if wy >= 28:
            return (150, 145, 140)
        return (235, 232, 225)
    tex = png(64, 64, window)
    glb = Glb()
    n = glb.node("building")
    walls = Mesh()
    P, N, U, I = box(1, 1, 1, (3, 4))
    walls.add((P[:8] + P[16:], N[:8] + N[16:], U[:8] + U[16:], [i if i < 8 else i - 8 for i in I[:12]] + [i - 8 for i in I[24:]]), (1, 1, 1))
    roof = Mesh()
    roof.add(box(1.0, 0.02, 1.0), (0.35, 0.33, 0.32), 0, (0, 0.5, 0))
    glb.g["nodes"][n]["mesh"] = glb.mesh_of([(walls, glb.material(tex)), (roof, glb.material())], False)
    glb.write(path)


def build_test_rig(path):
    """Two joints, a box on each; clip "wave" turns the upper joint 0, 90, 0 degrees about z at
    0, 1, 2 s, and clip "lift" moves the root up 1 m over 0.5 s."""
    glb = Glb()
    base = glb.node("base", t=(0, 0, 0))
    top = glb.node("top", base, t=(0, 1, 0))
    m = Mesh()
    m.add(box(0.5, 1, 0.5), (1, 0, 0), 0, (0, 0.5, 0))
    m.add(box(0.4, 1, 0.4), (0, 0, 1), 1, (0, 1.5, 0))
    skin_node = glb.node("mesh")
    glb.g["nodes"][skin_node]["mesh"] = glb.mesh(m, glb.material(), True)
    glb.g["nodes"][skin_node]["skin"] = glb.skin([base, top], [(0, 0, 0), (0, 1, 0)])
    glb.animation("wave", [(top, "rotation", [0, 1, 2], [quat_euler(), quat_euler(z=90), quat_euler()])])
    glb.animation("lift", [(base, "translation", [0, 0.5], [[0, 0, 0], [0, 1, 0]])])
    glb.write(path)


def main():
    out = os.path.join(ROOT, "assets", "models")
    H = 1.0  # a 1.8 m grown-up
    people = {
        # skin, shirt, trousers, shoes/hair, eyes
        "chief": (H, ((0.93, 0.76, 0.6), (0.95, 0.78, 0.15), (0.2, 0.22, 0.3), (0.15, 0.1, 0.08), (1, 1, 1)), hat((0.9, 0.9, 0.92), 0.2)),
        "pedestrian": (H, ((0.8, 0.6, 0.45), (0.25, 0.55, 0.85), (0.3, 0.3, 0.35), (0.2, 0.15, 0.1), (1, 1, 1)), hair((0.25, 0.15, 0.08))),
        "child": (0.65, ((0.95, 0.78, 0.62), (0.95, 0.4, 0.35), (0.25, 0.4, 0.75), (0.9, 0.9, 0.9), (1, 1, 1)), hair((0.85, 0.65, 0.25))),
        "teacher": (H, ((0.7, 0.5, 0.38), (0.45, 0.75, 0.45), (0.45, 0.3, 0.5), (0.1, 0.1, 0.1), (1, 1, 1)), hair((0.6, 0.6, 0.62))),
        "enemy": (1.08, ((0.75, 0.55, 0.45), (0.12, 0.12, 0.14), (0.15, 0.15, 0.18), (0.05, 0.05, 0.05), (1, 0.3, 0.2)), enemy_extra),
    }
    for name, (h, colours, extra) in people.items():
        build_character(os.path.join(out, name + ".glb"), h, colours, "person", extra)
    # The monster stands 3 m: its body is the 1.8 m skeleton scaled.
    build_character(os.path.join(out, "monster.glb"), 3.0 / 1.8,
                    ((0.5, 0.32, 0.72), (0.45, 0.28, 0.66), (0.38, 0.22, 0.55), (0.3, 0.2, 0.4), (1, 0.95, 0.3)),
                    "monster", monster_extra)
    build_car(os.path.join(out, "car.glb"), (0.85, 0.18, 0.18))
    build_car(os.path.join(out, "rival.glb"), (0.15, 0.35, 0.85))
    build_car(os.path.join(out, "traffic.glb"), (0.95, 0.8, 0.2))
    build_car(os.path.join(out, "truck.glb"), (0.3, 0.6, 0.35), length=6.5, width=2.4, height=1.5, truck=True)
    build_tree(os.path.join(out, "tree.glb"))
    build_building(os.path.join(out, "building.glb"))
    build_test_rig(os.path.join(ROOT, "tests", "fixtures", "models", "rig.glb"))


if __name__ == "__main__":
    sys.exit(main())
