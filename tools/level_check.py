"""Checks that a level made by make_levels.py can be finished, with the game's own movement rules.

The cat moves as the game moves it, once per 10 ms step: the controller sets the velocity
(MoveSpeed across, JumpForce up on the step of a jump), gravity takes GravityForce / 6 off the
vertical velocity, and the position moves by velocity x 5/3. A box that comes down onto a surface
from above lands on it; one that meets it from the side or from below is pushed away.

check_level() returns a list of problems (empty when the level is fine):

- every hop the level lists (level.hop) must work from a window of take-off points at least
  TAKEOFF_WINDOW units wide, running at full speed and tapping the jump key (the shortest jump);
- the cat starts standing exactly on a surface;
- no hazard lies under a moving or breaking platform (a hurt cat comes back next to the ground it
  last stood on; over a hazard that ground may have moved away);
- toys float clear of every solid;
- moving platforms come back to their points: after many rounds they have not drifted.
"""
import math
import struct

TAKEOFF_WINDOW = 60.0
LAND_OVERLAP = 30.0
STEP_SCALE = 1.6666667
ACCEL_SCALE = 0.16666667


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def trajectory(controller, steps=240):
    """Offsets (dx per unit of direction, dy) of the cat's centre, step by step, for a tapped jump."""
    gravity = controller["GravityForce"] * ACCEL_SCALE
    vy = controller["JumpForce"]
    limit = controller["MaxVelocity"]
    x = y = 0.0
    out = []
    for _ in range(steps):
        vy -= gravity
        vx = controller["MoveSpeed"]
        length = math.hypot(vx, vy)
        sx = sy = 1.0
        if length >= limit:
            sx = sy = limit / length
        x += vx * sx * STEP_SCALE
        y += vy * sy * STEP_SCALE
        out.append((x, y))
    return out


def hop_window(a, b, controller, half, offset):
    """Widest run of take-off points on a from which a running, tapped jump lands on b."""
    path = trajectory(controller)
    hw, hh = half
    lift = offset[1] - hh  # centre to box bottom is -lift
    direction = 1.0 if (b.left + b.right) / 2 > (a.left + a.right) / 2 else -1.0
    if b.left < a.left and b.right > a.right:
        direction = 1.0
    best = run = 0.0
    step = 5.0
    x0 = a.left - hw
    while x0 <= a.right + hw:
        if lands(x0, a.top - lift, direction, path, b, hw, lift, hh):
            run += step
            best = max(best, run)
        else:
            run = 0.0
        x0 += step
    return best


def lands(x0, y0, direction, path, b, hw, lift, hh):
    prev_bottom = y0 + lift
    for dx, dy in path:
        cx, cy = x0 + direction * dx, y0 + dy
        bottom = cy + lift
        top = bottom + 2 * hh
        left, right = cx - hw, cx + hw
        overlap_x = min(right, b.right) - max(left, b.left)
        if overlap_x >= 0 and bottom <= b.top and top >= b.bottom:
            if prev_bottom >= b.top - 1e-6:
                return overlap_x >= LAND_OVERLAP or (left >= b.left and right <= b.right)
            # met from the side: a small step up still counts when the upward push is the shorter one
            return prev_bottom >= b.top - 12.0 and b.top - bottom < overlap_x and overlap_x >= LAND_OVERLAP
        if bottom < min(b.bottom, y0 + lift) - 1200:
            return False
        prev_bottom = bottom
    return False


def drift(points, speed, loop, rounds=12):
    """Largest distance from the path's points reached at leg ends, over several rounds (float32)."""
    pos = list(points[0])
    vel = [0.0, 0.0]
    prev = list(pos)
    from_i = to_i = 0
    reversed_ = False
    leg = 0.0
    state, next_state = -1, 0
    worst = 0.0
    legs_done = 0
    total_legs = rounds * (len(points) if loop else 2 * (len(points) - 1))
    for _ in range(200000):
        if next_state != state:
            state = next_state
            if state == 1:
                leg = 0.0
                from_i = to_i
                to_i = to_i - 1 if reversed_ else to_i + 1
                if to_i < 0 or to_i >= len(points):
                    if loop:
                        to_i = 0
                    elif reversed_:
                        reversed_, to_i = False, 1
                    else:
                        reversed_, to_i = True, len(points) - 2
                dx = points[to_i][0] - points[from_i][0]
                dy = points[to_i][1] - points[from_i][1]
                d = math.hypot(dx, dy)
                vel = [f32(speed * dx / d), f32(speed * dy / d)] if d else [0.0, 0.0]
                next_state = 0
                at = points[from_i]
                worst = max(worst, math.hypot(pos[0] - at[0], pos[1] - at[1]))
                legs_done += 1
                if legs_done > total_legs:
                    return worst
        # leg progress
        leg = f32(leg + math.hypot(pos[0] - prev[0], pos[1] - prev[1]))
        target = points[to_i]
        start = points[from_i]
        if leg >= math.hypot(target[0] - start[0], target[1] - start[1]):
            next_state = 1
        # physics
        prev = list(pos)
        pos = [f32(pos[0] + f32(vel[0] * STEP_SCALE)), f32(pos[1] + f32(vel[1] * STEP_SCALE))]
    return worst


def check_level(level, controller, half, offset):
    problems = []
    hw, hh = half
    for a, b, why in level.hops:
        window = hop_window(a, b, controller, half, offset)
        if window < TAKEOFF_WINDOW:
            problems.append("hop %s: take-off window %.0f units (needs %.0f)" % (why, window, TAKEOFF_WINDOW))
    sx, sy = level.start
    bottom = sy + offset[1] - hh
    if not any(abs(s.top - bottom) < 1e-3 and s.left - hw <= sx <= s.right + hw for s in level.surfaces):
        problems.append("the cat does not start standing on a surface (box bottom %.3f)" % bottom)
    for left, right, top in level.hazards:
        for name, points, speed, loop in level.lifts:
            for x, y in points:
                if left - 300 < x < right + 300:
                    problems.append("hazard at %.0f..%.0f lies under the moving platform %s" % (left, right, name))
                    break
        for s in level.surfaces:
            if s.kind == "break" and left - 300 < (s.left + s.right) / 2 < right + 300:
                problems.append("hazard at %.0f..%.0f lies under a breaking platform" % (left, right))
    for x, y in level.toys:
        for s in level.surfaces:
            if s.left - 52 < x < s.right + 52 and s.bottom - 52 < y < s.top + 52:
                problems.append("toy at (%.0f, %.0f) touches a surface" % (x, y))
    for name, points, speed, loop in level.lifts:
        worst = drift(points, speed, loop)
        if worst > 2 * speed * STEP_SCALE + 0.5:
            problems.append("moving platform %s drifts %.1f units from its points" % (name, worst))
    return problems
