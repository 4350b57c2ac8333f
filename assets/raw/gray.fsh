// Grey sprite fragment shader: the texture's luminance (Rec. 601 weights)
// in place of its colour, keeping alpha, then tinted by the vertex colour.
// Colours are premultiplied, so the luminance of a premultiplied texel is the
// premultiplied grey.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_color;
varying vec2 v_texCoord;

uniform sampler2D u_texture;

void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = v_color * vec4(grey, grey, grey, texel.a);
}
