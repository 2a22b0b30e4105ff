"""Checks that a level made by make_levels.py can be finished, with the game's own movement rules.

The cat moves as the game moves it, once per 10 ms step: the controller sets the velocity
(MoveSpeed across, JumpForce up on the step of a jump), gravity takes GravityForce / 6 off the
vertical velocity, and the position moves by velocity x 5/3. A box that comes down onto a surface
from above lands on it; one that meets it from the side or from below is pushed away.

check_level() returns a list of problems (empty when the level is fine):

- every hop the level lists (level.hop) must work from a window of take-off points at least
  TAKEOFF_WINDOW units wide, running at full speed with one step of jump force (a single press);
  the window is twice what a practised player needs (60 units, five steps of running), so the
  level asks about half that skill of a newcomer;
- every hop onto or off a moving platform must work, from a take-off window of at least
  RIDE_TAKEOFF_WINDOW units, for at least RIDE_WINDOW_STEPS consecutive steps of the platform's
  round: the time a player has to get on or off while it comes, waits or goes;
- the cat starts standing exactly on a surface;
- no hazard lies under a moving or breaking platform (a hurt cat comes back next to the ground it
  last stood on; over a hazard that ground may have moved away);
- toys float clear of every solid;
- moving platforms come back to their points: after many rounds they have not drifted.
"""
import math
import struct
from collections import namedtuple

# A stretch of ground: its top, the ends the cat can stand on, and the moving platform it belongs
# to (name, points, speed, loop, top above centre, half width, depth), if any.
Surface = namedtuple("Surface", "kind left right top bottom lift", defaults=(None,))

TAKEOFF_WINDOW = 120.0
RIDE_TAKEOFF_WINDOW = 60.0
RIDE_WINDOW_STEPS = 100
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


def hop_window(a, b, controller, half, offset, b_at=None, path=None, step=5.0):
    """Widest run of take-off points on a from which a running jump lands on b. b_at(i), when
    given, is the surface b after i steps of the jump (a moving platform)."""
    path = path or trajectory(controller)
    hw, hh = half
    lift = offset[1] - hh  # centre to box bottom is -lift
    direction = 1.0 if (b.left + b.right) / 2 > (a.left + a.right) / 2 else -1.0
    if b.left < a.left and b.right > a.right:
        direction = 1.0
    best = run = 0.0
    x0 = a.left - hw
    while x0 <= a.right + hw:
        if lands(x0, a.top - lift, direction, path, b_at or (lambda i: b), hw, lift, hh):
            run += step
            best = max(best, run)
        else:
            run = 0.0
        x0 += step
    return best


def lands(x0, y0, direction, path, b_at, hw, lift, hh):
    prev_bottom = y0 + lift
    for i, (dx, dy) in enumerate(path):
        b = b_at(i)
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


def positions(points, speed, loop, steps):
    """The platform's centre after each of `steps` steps, as the game moves it (see drift)."""
    out = []
    drift(points, speed, loop, rounds=10 ** 6, visit=out.append, steps=steps)
    return out


def ride_windows(level, controller, half, offset):
    """Problems of the hops onto and off moving platforms: for each, the longest run of steps of
    the platform's round in which the hop works from a take-off window of RIDE_TAKEOFF_WINDOW."""
    problems = []
    path = trajectory(controller, steps=150)
    for a, b, why in level.hops:
        lift = getattr(a, "lift", None) or getattr(b, "lift", None)
        if lift is None:
            continue
        name, points, speed, loop, rise, half_w, depth = lift
        legs = sum(math.hypot(points[i + 1][0] - points[i][0], points[i + 1][1] - points[i][1])
                   for i in range(len(points) - 1))
        if loop:
            legs += math.hypot(points[-1][0] - points[0][0], points[-1][1] - points[0][1])
        round_steps = int(legs / (speed * STEP_SCALE) * (1 if loop else 2)) + 4
        track = positions(points, speed, loop, 2 * round_steps + len(path) + 1)

        def surface(t):
            x, y = track[min(t, len(track) - 1)]
            return Surface("moving", x - half_w, x + half_w, y + rise, y + rise - depth)

        best = run = 0
        for t in range(0, 2 * round_steps, 2):
            if getattr(b, "lift", None) is not None:
                window = hop_window(a, surface(t), controller, half, offset, b_at=lambda i: surface(t + i), path=path,
                                    step=10.0)
            else:
                window = hop_window(surface(t), b, controller, half, offset, path=path, step=10.0)
            run = run + 2 if window >= RIDE_TAKEOFF_WINDOW else 0
            best = max(best, run)
        if best < RIDE_WINDOW_STEPS:
            problems.append("hop %s: works for %d steps of the platform's round (needs %d)" % (why, best, RIDE_WINDOW_STEPS))
    return problems


def drift(points, speed, loop, rounds=12, visit=None, steps=200000):
    """Largest distance from the path's points reached at leg ends, over several rounds (float32).
    visit(pos), when given, sees the position after every step."""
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
    for _ in range(steps):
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
        if visit:
            visit(tuple(pos))
    return worst


def check_level(level, controller, half, offset):
    problems = []
    hw, hh = half
    for a, b, why in level.hops:
        if getattr(a, "lift", None) or getattr(b, "lift", None):
            continue  # ride_windows checks these over the platform's round
        window = hop_window(a, b, controller, half, offset)
        if window < TAKEOFF_WINDOW:
            problems.append("hop %s: take-off window %.0f units (needs %.0f)" % (why, window, TAKEOFF_WINDOW))
    sx, sy = level.start
    bottom = sy + offset[1] - hh
    if not any(abs(s.top - bottom) < 1e-3 and s.left - hw <= sx <= s.right + hw for s in level.surfaces):
        problems.append("the cat does not start standing on a surface (box bottom %.3f)" % bottom)
    problems += ride_windows(level, controller, half, offset)
    for left, right, top in level.hazards:
        for name, points, speed, loop, *_ in level.lifts:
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
    for name, points, speed, loop, *_ in level.lifts:
        worst = drift(points, speed, loop)
        if worst > 2 * speed * STEP_SCALE + 0.5:
            problems.append("moving platform %s drifts %.1f units from its points" % (name, worst))
    return problems
