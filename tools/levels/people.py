# The people and cars of the levels drawn with the models from tools/make_models.py in place of
# capsules and boxes. Colliders stay on their objects as they were; only the look changes.
CLIPS = {"idle": 2.0, "walk": 1.0, "talk": 1.5, "fall": 1.0}


def model(name, feet=0.0, parent_scale=(1, 1, 1), tint=(1, 1, 1), size=1.0, clip=None, material=None):
    """A child "Model" whose soles (or wheels) touch `feet`, the ground in its parent's own units,
    at the model's natural size whatever the parent's scale. `clip` gives it an animator of its own
    that plays that clip in a loop (for parents without one)."""
    mat = material if material is not None else {"shader": "Standard", "color": list(tint)}
    o = {"name": "Model",
         "transform": {"position": [0, feet, 0], "rotation": [0, 0, 0],
                       "scale": [round(size / s, 6) for s in parent_scale]},
         "components": [{"type": "SkinnedMeshRenderer",
                         "fields": {"model": {"asset": f"models/{name}.glb"}, "material": mat}}]}
    if clip:
        o["components"].append({"type": "Animator", "fields": {"controller": {"layers": [{
            "name": "Base Layer", "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": clip, "length": CLIPS[clip], "loop": True}]}]}}})
    return o


# A person's own animator states, by what their names say, to the clips the person models have.
STATE_CLIPS = [(("walk", "run", "patrol", "chase", "move", "flee"), "walk"),
               (("idle", "stand", "wait", "sit"), "idle"),
               (("scared", "talk", "call", "wave", "help", "shout"), "talk"),
               (("fall", "caught", "dead", "faint"), "fall")]


def clip_for(state_name):
    low = state_name.lower()
    for words, clip in STATE_CLIPS:
        if any(w in low for w in words):
            return clip
    return None


def give_clips(animator):
    """Names the clips of an animator's states that say what they are, leaving the rest be."""
    for layer in animator["fields"]["controller"].get("layers", []):
        for st in layer.get("states", []):
            clip = clip_for(st["name"])
            if clip and "clip" not in st:
                st["clip"] = clip
    return animator
