// The one place where the engine's left-handed space (Y up, camera looking
// along +Z) becomes three.js's right-handed one (camera looking along -Z):
// mirror Z. A matrix M of the engine is S·M·S in three.js, S = diag(1, 1, -1);
// conjugating by S keeps a rotation a rotation, so winding is unchanged, and
// a camera's local +Z (its forward) becomes local -Z, three.js's forward.
import { Matrix4, Quaternion, Vector3 } from 'three';

// Writes S·M·S of the 16 column-major floats at `f32[offset]` into `target`.
export function engineMatrixToThree(f32, offset, target) {
  const e = target.elements;
  for (let i = 0; i < 16; i++) e[i] = f32[offset + i];
  // Elements with exactly one index equal to 2 (z) change sign.
  e[2] = -e[2]; e[6] = -e[6]; e[14] = -e[14];
  e[8] = -e[8]; e[9] = -e[9]; e[11] = -e[11];
  return target;
}

const p = new Vector3();
const q = new Quaternion();
const one = new Vector3(1, 1, 1);
const m = new Matrix4();
const flat = new Float32Array(16);

// A camera pose (position, quaternion x y z w at `f32[offset]`, engine space)
// as a three.js world matrix.
export function enginePoseToThree(f32, positionAt, rotationAt, target) {
  p.set(f32[positionAt], f32[positionAt + 1], f32[positionAt + 2]);
  q.set(f32[rotationAt], f32[rotationAt + 1], f32[rotationAt + 2], f32[rotationAt + 3]);
  m.compose(p, q, one);
  flat.set(m.elements);
  return engineMatrixToThree(flat, 0, target);
}

// glTF files are right-handed with +Z forward; brought into the engine's
// space by mirroring X (as engines that import glTF do), which in three.js's
// space is the mirror of both X and Z: a half turn about Y.
export const GLTF_TURN_Y = Math.PI;
