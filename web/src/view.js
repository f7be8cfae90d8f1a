// Draws a snapshot with three.js: one mesh per visible renderer, created and
// destroyed as renderers appear and go; the main camera drives the camera.
import {
  BoxGeometry, CapsuleGeometry, Color, CylinderGeometry, DirectionalLight, Group, HemisphereLight,
  Mesh, MeshBasicMaterial, MeshLambertMaterial, PerspectiveCamera, PlaneGeometry, Scene,
  SphereGeometry, SRGBColorSpace, WebGLRenderer,
} from 'three';
import { enginePoseToThree, engineMatrixToThree, GLTF_TURN_Y } from './coords.js';
import { CLEAR_SOLID_COLOR, H, MESH_CAPSULE, MESH_CUBE, MESH_CYLINDER, MESH_PLANE, MESH_QUAD, MESH_SPHERE, MAIN_CAMERA_DRAWN, R, RENDERER_TRANSPARENT, RENDERER_UNLIT } from './layout.js';

// Primitive meshes at the engine's sizes (metres): cube 1, sphere and
// cylinder radius 0.5, cylinder and capsule height 2, plane 10 x 10 facing +Y,
// quad 1 x 1 facing the camera.
function primitive(kind) {
  switch (kind) {
    case MESH_CUBE: return new BoxGeometry(1, 1, 1);
    case MESH_SPHERE: return new SphereGeometry(0.5, 48, 24);
    case MESH_CYLINDER: return new CylinderGeometry(0.5, 0.5, 2, 48);
    case MESH_CAPSULE: return new CapsuleGeometry(0.5, 1, 12, 32);
    case MESH_PLANE: return new PlaneGeometry(10, 10).rotateX(-Math.PI / 2);
    case MESH_QUAD: return new PlaneGeometry(1, 1);
    default: return null;
  }
}

const SKY = new Color(0x8fa9c4);

export class View {
  constructor(canvas, models) {
    this.renderer = new WebGLRenderer({ canvas, antialias: true, alpha: false, powerPreference: 'low-power' });
    this.renderer.outputColorSpace = SRGBColorSpace;
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    this.scene = new Scene();
    this.camera = new PerspectiveCamera(60, 16 / 9, 0.3, 1000);
    this.camera.matrixAutoUpdate = false;
    this.scene.add(this.camera);
    // The engine has no lights: a sky light and a light from behind the
    // viewer's shoulder, both moving with the camera.
    this.scene.add(new HemisphereLight(0xffffff, 0x444455, 1.6));
    const key = new DirectionalLight(0xffffff, 1.8);
    key.position.set(0.5, 1, 1);
    this.camera.add(key);
    this.camera.add(key.target);
    this.geometries = new Map();
    this.items = new Map();  // renderer key -> { object, materials, color, queue, flags }
    this.models = models;    // mesh index -> Promise of a glTF scene, or null
    this.frame = 0;
    this.color = new Color();
    this.loading = 0;             // models asked for and not yet arrived
    this.onChange = () => {};     // what the canvas shows changed outside a snapshot
    // A restored context or a tab shown again may have lost the last frame.
    canvas.addEventListener('webglcontextrestored', () => this.onChange());
    document.addEventListener('visibilitychange', () => { if (!document.hidden) this.onChange(); });
  }

  resize(width, height) {
    this.renderer.setSize(width, height, false);
    this.onChange();
  }

  geometry(kind) {
    let g = this.geometries.get(kind);
    if (!g) this.geometries.set(kind, (g = primitive(kind)));
    return g;
  }

  create(kind, model, unlit) {
    if (model >= 0) {
      // The model's own materials, copied so that a tint stays on this renderer.
      const holder = new Group();
      holder.matrixAutoUpdate = false;
      const item = { object: holder, materials: [], base: [] };
      const loading = this.models(model);
      if (loading) this.loading++;
      if (loading) loading.finally(() => { this.loading--; this.onChange(); }).catch(() => {});
      if (loading) loading.then((gltf) => {
        if (!this.items.has(item.key)) return;
        const copy = gltf.scene.clone(true);
        copy.rotation.y = GLTF_TURN_Y;
        copy.traverse((o) => {
          if (!o.isMesh) return;
          o.material = o.material.clone();
          item.materials.push(o.material);
          item.base.push(o.material.color ? o.material.color.clone() : null);
        });
        holder.add(copy);
        item.color = null;  // apply the tint at the next frame
      }).catch(() => {});
      return item;
    }
    const material = unlit ? new MeshBasicMaterial() : new MeshLambertMaterial();
    const mesh = new Mesh(this.geometry(kind), material);
    mesh.matrixAutoUpdate = false;
    return { object: mesh, materials: [material], base: [null] };
  }

  // Draws the frame of the snapshot whose header starts at word `h`.
  draw(engine, h) {
    const { u32, i32, f32 } = engine;
    this.frame++;
    const count = u32[h + H.rendererCount];
    let at = u32[h + H.renderers] >> 2;
    for (let i = 0; i < count; i++, at += R.stride) {
      const key = u32[at + R.id] * 4294967296 + u32[at + R.gen];
      const mesh = i32[at + R.mesh], model = i32[at + R.meshAsset], flags = u32[at + R.flags];
      let item = this.items.get(key);
      if (item && (item.mesh !== mesh || item.model !== model)) { this.remove(key, item); item = null; }
      if (!item) {
        item = this.create(mesh, model, (flags & RENDERER_UNLIT) !== 0);
        Object.assign(item, { key, mesh, model });
        this.items.set(key, item);
        this.scene.add(item.object);
      }
      item.seen = this.frame;
      engineMatrixToThree(f32, at + R.matrix, item.object.matrix);
      item.object.matrixWorldNeedsUpdate = true;
      this.paint(item, f32, at, i32[at + R.queue], flags);
    }
    for (const [key, item] of this.items) if (item.seen !== this.frame) this.remove(key, item);

    if (u32[h + H.flags] & MAIN_CAMERA_DRAWN) {
      const cam = this.camera;
      // The camera is a child of the scene's root: its matrix is its world matrix.
      enginePoseToThree(f32, h + H.camPosition, h + H.camRotation, cam.matrix);
      cam.matrixWorldNeedsUpdate = true;
      const fov = f32[h + H.camFov], near = f32[h + H.camNear], far = f32[h + H.camFar];
      const aspect = f32[h + H.screenWidth] / f32[h + H.screenHeight];
      if (cam.fov !== fov || cam.near !== near || cam.far !== far || cam.aspect !== aspect) {
        Object.assign(cam, { fov, near, far, aspect });
        cam.updateProjectionMatrix();
      }
      const clear = u32[h + H.camClearFlags];
      if (clear === CLEAR_SOLID_COLOR) {
        this.color.setRGB(f32[h + H.camBackground], f32[h + H.camBackground + 1], f32[h + H.camBackground + 2], SRGBColorSpace);
        this.scene.background = this.color;
      } else {
        this.scene.background = SKY;
      }
      this.renderer.render(this.scene, cam);
    } else {
      // No camera: the screen stays clear, as an engine without a camera shows it.
      this.renderer.setClearColor(0x000000, 1);
      this.renderer.clear();
    }
  }

  paint(item, f32, at, queue, flags) {
    const r = f32[at + R.color], g = f32[at + R.color + 1], b = f32[at + R.color + 2], a = f32[at + R.color + 3];
    const transparent = (flags & RENDERER_TRANSPARENT) !== 0;
    const c = item.color;
    if (c && c[0] === r && c[1] === g && c[2] === b && c[3] === a && item.queue === queue && item.transparent === transparent) return;
    item.color = [r, g, b, a];
    item.queue = queue;
    item.transparent = transparent;
    item.object.renderOrder = queue;
    item.materials.forEach((m, i) => {
      const base = item.base[i];
      m.color.setRGB(r, g, b, SRGBColorSpace);
      if (base) m.color.multiply(base);
      m.transparent = transparent;
      m.opacity = a;
      m.depthWrite = !transparent;
      m.needsUpdate = true;
    });
  }

  remove(key, item) {
    this.scene.remove(item.object);
    for (const m of item.materials) m.dispose();
    this.items.delete(key);
  }
}
