// Sprite vertex shader: positions in design space, premultiplied vertex colour
// and texture coordinates. The engine binds a_position, a_color and a_texCoord
// to attribute locations 0, 1 and 2.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_MVPMatrix;

varying vec4 v_color;
varying vec2 v_texCoord;

void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
