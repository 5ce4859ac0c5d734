/* The FreeType modules the page's build registers (scripts/web-build.sh puts
 * this file in place of FreeType's own list): the TrueType driver with its
 * sfnt tables and the monochrome rasterizer are all the layer's text uses,
 * and the linker leaves the other modules' code out of the .wasm. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
