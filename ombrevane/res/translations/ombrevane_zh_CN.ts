<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ombrevane::CAboutBoxDlg</name>
    <message>
        <source>About Ombrevane</source>
        <translation>关于 Ombrevane</translation>
    </message>
    <message>
        <source>Ombrevane  Version 2.00 build 20080910</source>
        <translation>Ombrevane  版本 2.00 build 20080910</translation>
    </message>
    <message>
        <source>Ombrevane stamps a watermark of texts and pictures on a whole selection of photos and saves them resized, renamed and in the format you choose.</source>
        <translation>Ombrevane 在选中的一批照片上加盖由文字和图片组成的水印，并按您选择的尺寸、文件名和格式保存。</translation>
    </message>
    <message>
        <source>Your original pictures are never changed: every stamped picture is written as a new file.</source>
        <translation>原始图片永远不会被修改：每张加了水印的图片都保存为新文件。</translation>
    </message>
    <message>
        <source>Visit our website...</source>
        <translation>访问我们的网站...</translation>
    </message>
    <message>
        <source>Ombrevane</source>
        <translation>Ombrevane</translation>
    </message>
</context>
<context>
    <name>ombrevane::CBatchExporter</name>
    <message>
        <source><byte value="xd"/>
... and %1 more</source>
        <translation><byte value="xd"/>
... 另有 %1 个</translation>
    </message>
    <message>
        <source>can&apos;t resize the picture</source>
        <translation>无法缩放图片</translation>
    </message>
    <message>
        <source>can&apos;t read the picture</source>
        <translation>无法读取图片</translation>
    </message>
    <message>
        <source>can&apos;t stamp the picture</source>
        <translation>无法给图片加水印</translation>
    </message>
    <message>
        <source>You must select image file at first!</source>
        <translation>请先选择图像文件！</translation>
    </message>
    <message>
        <source>Export Progress</source>
        <translation>导出进度</translation>
    </message>
    <message>
        <source>Export image file:</source>
        <translation>导出图像文件：</translation>
    </message>
    <message>
        <source>Export image file:<byte value="xd"/>
[%1]</source>
        <translation>导出图像文件：<byte value="xd"/>
[%1]</translation>
    </message>
    <message>
        <source>Can&apos;t read the output folder [%1]!</source>
        <translation>无法读取输出文件夹 [%1]！</translation>
    </message>
    <message>
        <source><byte value="xd"/>
%1 files were saved before the run stopped.</source>
        <translation><byte value="xd"/>
停止前已保存 %1 个文件。</translation>
    </message>
    <message>
        <source>Could&apos;t save image file!</source>
        <translation>无法保存图像文件！</translation>
    </message>
    <message>
        <source>Export image file:<byte value="xd"/>
[%1] as [%2]</source>
        <translation>导出图像文件：<byte value="xd"/>
[%1] 为 [%2]</translation>
    </message>
    <message>
        <source>%1 files saved to [%2]!</source>
        <translation>已保存 %1 个文件到 [%2]！</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
Not saved (%1):</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
未保存 (%1)：</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
Saved as JPEG, their own format can&apos;t be written (%1):</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
原格式无法写入，已另存为 JPEG (%1)：</translation>
    </message>
    <message>
        <source>another selected picture was saved under this name</source>
        <translation>另一张选中的图片已用此名称保存</translation>
    </message>
    <message>
        <source>File already exists, overwrite?<byte value="xd"/>
[%1]</source>
        <translation>文件已存在，是否覆盖？<byte value="xd"/>
[%1]</translation>
    </message>
    <message>
        <source>1 file saved to [%1]!</source>
        <translation>已保存 1 个文件到 [%1]！</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
Not written, the original photos are never replaced (%1):</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
未写入，原始照片从不被替换（%1）：</translation>
    </message>
    <message>
        <source>Can&apos;t write to the output folder [%1]: %2</source>
        <translation>无法写入输出文件夹 [%1]：%2</translation>
    </message>
    <message>
        <source>the folder can&apos;t be written: %1</source>
        <translation>文件夹无法写入：%1</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
Earlier saves that were cut off (%1):</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
之前被中断的保存（%1）：</translation>
    </message>
    <message>
        <source>The export was cancelled.<byte value="xd"/>
</source>
        <translation>导出已取消。<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Stopping the export...</source>
        <translation>正在停止导出...</translation>
    </message>
</context>
<context>
    <name>ombrevane::CBatchSettingsPage</name>
    <message>
        <source>Previous</source>
        <translation>上一张</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一张</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>添加文字</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Fit Window</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>分辨率:</translation>
    </message>
    <message>
        <source>Text Properties</source>
        <translation>文字属性</translation>
    </message>
    <message>
        <source>Rotate image</source>
        <translation>旋转图片</translation>
    </message>
    <message>
        <source>Restore original image.</source>
        <translation>恢复原始图片。</translation>
    </message>
    <message>
        <source>Rotate image counterclockwise.</source>
        <translation>逆时针旋转图片。</translation>
    </message>
    <message>
        <source>Rotate image clockwise.</source>
        <translation>顺时针旋转图片。</translation>
    </message>
    <message>
        <source>Rotate image by 180 degree.</source>
        <translation>将图片旋转 180 度。</translation>
    </message>
    <message>
        <source>Rotate Image</source>
        <translation>旋转图片</translation>
    </message>
    <message>
        <source>Previous image</source>
        <translation>上一张图片</translation>
    </message>
    <message>
        <source>Display previous image in selected image list,&lt;br&gt;so easy to see textbox position relative to the image.</source>
        <translation>显示已选图片列表中的上一张图片，&lt;br&gt;便于查看文本框相对于图片的位置。</translation>
    </message>
    <message>
        <source>Next image</source>
        <translation>下一张图片</translation>
    </message>
    <message>
        <source>Display next image in selected image list,&lt;br&gt;so easy to see textbox position relative to the image.</source>
        <translation>显示已选图片列表中的下一张图片，&lt;br&gt;便于查看文本框相对于图片的位置。</translation>
    </message>
    <message>
        <source>View image</source>
        <translation>查看图片</translation>
    </message>
    <message>
        <source>View the image with full screen mode in the image list.</source>
        <translation>以全屏方式查看图片列表中的图片。</translation>
    </message>
    <message>
        <source>Image Properties</source>
        <translation>图片属性</translation>
    </message>
    <message>
        <source>Would delete the selected object, continue?</source>
        <translation>将删除选中的对象，是否继续？</translation>
    </message>
    <message>
        <source>You should select a object!</source>
        <translation>请选择一个对象！</translation>
    </message>
    <message>
        <source>Can&apos;t delete all objects!</source>
        <translation>不能删除全部对象！</translation>
    </message>
</context>
<context>
    <name>ombrevane::CDesignCanvas</name>
    <message>
        <source>The picture [%1] can&apos;t be shown:
%2</source>
        <translation>无法显示图片 [%1]：
%2</translation>
    </message>
</context>
<context>
    <name>ombrevane::CExportOptionDlg</name>
    <message>
        <source>Original Format</source>
        <translation>原始格式</translation>
    </message>
    <message>
        <source>JPEG(.JPG)</source>
        <translation>JPEG(.JPG)</translation>
    </message>
    <message>
        <source>CompuServe GIF(.GIF)</source>
        <translation>CompuServe GIF(.GIF)</translation>
    </message>
    <message>
        <source>Windows Bitmap(.BMP)</source>
        <translation>Windows 位图(.BMP)</translation>
    </message>
    <message>
        <source>TIFF(Tagged Image File Format)</source>
        <translation>TIFF(标签图像文件格式)</translation>
    </message>
    <message>
        <source>Portable Network Graphics(.PNG)</source>
        <translation>便携式网络图形(.PNG)</translation>
    </message>
    <message>
        <source>PCX(.PCX)</source>
        <translation>PCX(.PCX)</translation>
    </message>
    <message>
        <source>Targa TGA(.TGA)</source>
        <translation>Targa TGA(.TGA)</translation>
    </message>
    <message>
        <source>Export option</source>
        <translation>导出选项</translation>
    </message>
    <message>
        <source>Restrict Width</source>
        <translation>限制宽度</translation>
    </message>
    <message>
        <source>Ignore image width.</source>
        <translation>忽略图片宽度。</translation>
    </message>
    <message>
        <source>Restrict Height</source>
        <translation>限制高度</translation>
    </message>
    <message>
        <source>Ignore image height.</source>
        <translation>忽略图片高度。</translation>
    </message>
    <message>
        <source>Save To Folder:</source>
        <translation>保存到文件夹:</translation>
    </message>
    <message>
        <source>Remain original folder(No recommendation)</source>
        <translation>保留原文件夹(不推荐)</translation>
    </message>
    <message>
        <source>Specify folder</source>
        <translation>指定文件夹</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Saved File Prefix:</source>
        <translation>保存文件名前缀:</translation>
    </message>
    <message>
        <source>Remain original filename</source>
        <translation>保留原文件名</translation>
    </message>
    <message>
        <source>Specify filename</source>
        <translation>指定文件名</translation>
    </message>
    <message>
        <source>Save Format:</source>
        <translation>保存格式:</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Resize image</source>
        <translation>调整图片大小</translation>
    </message>
    <message>
        <source>Allow image stretch</source>
        <translation>允许拉伸图片</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>Percent(%)</source>
        <translation>百分比(%)</translation>
    </message>
    <message>
        <source>Maintain aspect ratio</source>
        <translation>保持纵横比</translation>
    </message>
    <message>
        <source>Restrict width</source>
        <translation>限制宽度</translation>
    </message>
    <message>
        <source>Restrict height</source>
        <translation>限制高度</translation>
    </message>
    <message>
        <source>Image quality:</source>
        <translation>图像质量:</translation>
    </message>
    <message>
        <source>Low(fast)</source>
        <translation>低(快)</translation>
    </message>
    <message>
        <source>Middle(Normal)</source>
        <translation>中(普通)</translation>
    </message>
    <message>
        <source>High(slow)</source>
        <translation>高(慢)</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Unit:</source>
        <translation>单位:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Select export folder for images.</source>
        <translation>选择图片的导出文件夹。</translation>
    </message>
    <message>
        <source>Example:Photo0000.JPG,Photo0001.JPG</source>
        <translation>示例:Photo0000.JPG,Photo0001.JPG</translation>
    </message>
    <message>
        <source>Turn camera photos upright (EXIF orientation)</source>
        <translation>按 EXIF 方向将相机照片转正</translation>
    </message>
</context>
<context>
    <name>ombrevane::CExportOptions</name>
    <message>
        <source>Example:</source>
        <translation>示例:</translation>
    </message>
    <message>
        <source>You must specify filename prefix!</source>
        <translation>必须指定文件名前缀！</translation>
    </message>
    <message>
        <source>The filename prefix can&apos;t contain &quot;/&quot; or &quot;\&quot;: it names the start of a file name in the output folder, not a folder.</source>
        <translation>文件名前缀不能包含“/”或“\”：它是输出文件夹中文件名的开头，而不是文件夹。</translation>
    </message>
    <message>
        <source>The filename prefix can&apos;t contain control characters such as line breaks or tabs.</source>
        <translation>文件名前缀不能包含换行符或制表符等控制字符。</translation>
    </message>
    <message>
        <source>You must specify output folder!</source>
        <translation>必须指定输出文件夹！</translation>
    </message>
    <message>
        <source>The filename prefix is too long: a file name holds at most %1 bytes before the number and the extension (a Chinese character takes 3).</source>
        <translation>文件名前缀太长：文件名在编号和扩展名之前最多只能有 %1 个字节（一个汉字占 3 个字节）。</translation>
    </message>
</context>
<context>
    <name>ombrevane::CFullScreenViewDlg</name>
    <message>
        <source>View image</source>
        <translation>查看图片</translation>
    </message>
    <message>
        <source>Press ESC Key to return
Press PAGEUP or PAGEDOWN key
to view the previous or the next image.</source>
        <translation>按 ESC 键返回
按 PAGEUP 或 PAGEDOWN 键
查看上一张或下一张图片。</translation>
    </message>
    <message>
        <source>Loading the picture...</source>
        <translation>正在加载图片...</translation>
    </message>
</context>
<context>
    <name>ombrevane::CImagePropsPanel</name>
    <message>
        <source>FileName:</source>
        <translation>文件名:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>透明度:</translation>
    </message>
    <message>
        <source>All Format Files</source>
        <translation>所有格式文件</translation>
    </message>
    <message>
        <source>Bitmap Files</source>
        <translation>位图文件</translation>
    </message>
    <message>
        <source>GIF Files</source>
        <translation>GIF 文件</translation>
    </message>
    <message>
        <source>JPEG Files</source>
        <translation>JPEG 文件</translation>
    </message>
    <message>
        <source>TIFF Files</source>
        <translation>TIFF 文件</translation>
    </message>
    <message>
        <source>PNG Files</source>
        <translation>PNG 文件</translation>
    </message>
    <message>
        <source>The picture [%1] can&apos;t be used:<byte value="xd"/>
%2</source>
        <translation>无法使用图片 [%1]：<byte value="xd"/>
%2</translation>
    </message>
</context>
<context>
    <name>ombrevane::CProgramInfo</name>
    <message>
        <source>Ombrevane 2.00</source>
        <translation>Ombrevane 2.00</translation>
    </message>
</context>
<context>
    <name>ombrevane::CPropsPanel</name>
    <message>
        <source>Base On Image:</source>
        <translation>相对于图片:</translation>
    </message>
    <message>
        <source>Top left corner</source>
        <translation>左上角</translation>
    </message>
    <message>
        <source>Top right corner</source>
        <translation>右上角</translation>
    </message>
    <message>
        <source>Down left corner</source>
        <translation>左下角</translation>
    </message>
    <message>
        <source>Down right corner</source>
        <translation>右下角</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Unit:</source>
        <translation>单位:</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>百分比</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>像素</translation>
    </message>
</context>
<context>
    <name>ombrevane::CSelectImagesPage</name>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Acquire</source>
        <translation>获取</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>全部添加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Rotated(°)</source>
        <translation>旋转(°)</translation>
    </message>
    <message>
        <source>Retrieve photos from digital camera(TWAIN device compatible),&lt;br&gt; scanners or removable media for your Digital Camera.</source>
        <translation>从数码相机(兼容 TWAIN 设备)、&lt;br&gt;扫描仪或数码相机的移动存储设备获取照片。</translation>
    </message>
    <message>
        <source>View image</source>
        <translation>查看图片</translation>
    </message>
    <message>
        <source>View the image with full screen mode in the image list.</source>
        <translation>以全屏方式查看图片列表中的图片。</translation>
    </message>
    <message>
        <source>Add one or more images &lt;br&gt;from the above image list to the below image list.</source>
        <translation>将上方图片列表中的一张或多张图片&lt;br&gt;添加到下方图片列表。</translation>
    </message>
    <message>
        <source>Add all images &lt;br&gt;from the above image list to the below image list.</source>
        <translation>将上方图片列表中的全部图片&lt;br&gt;添加到下方图片列表。</translation>
    </message>
    <message>
        <source>Remove one or more images from the below image list.</source>
        <translation>从下方图片列表中移除一张或多张图片。</translation>
    </message>
    <message>
        <source>Remove all images from the below image list.</source>
        <translation>从下方图片列表中移除全部图片。</translation>
    </message>
    <message>
        <source>Selected:[%1] Images</source>
        <translation>已选:[%1] 张图片</translation>
    </message>
    <message>
        <source>Acquire photos</source>
        <translation>获取照片</translation>
    </message>
    <message>
        <source>Folder not exists, create or not?</source>
        <translation>文件夹不存在，是否创建？</translation>
    </message>
    <message>
        <source>Failure to acquire image file!</source>
        <translation>获取图像文件失败！</translation>
    </message>
    <message>
        <source>To acquire image, please click &quot;Browse Image&quot; button in toolbar and select a folder.</source>
        <translation>要获取图像，请单击工具栏中的“浏览图片”按钮并选择一个文件夹。</translation>
    </message>
    <message>
        <source>Error loading TWAIN manager.</source>
        <translation>加载 TWAIN 管理器出错。</translation>
    </message>
</context>
<context>
    <name>ombrevane::CTessivarApp</name>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
</context>
<context>
    <name>ombrevane::CTessivarDlg</name>
    <message>
        <source>Select Folder:</source>
        <translation>选择文件夹:</translation>
    </message>
    <message>
        <source>Select Images</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <source>Batch Settings</source>
        <translation>批量设置</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Set file format, size and path for saving selected images.</source>
        <translation>设置保存所选图片的文件格式、大小和路径。</translation>
    </message>
    <message>
        <source>The help page [%1] is missing. Reinstall the program to get it back.</source>
        <translation>帮助页面 [%1] 不存在。请重新安装本程序以恢复它。</translation>
    </message>
    <message>
        <source>The help page [%1] can&apos;t be shown: no web browser or program for HTML pages is set up on this desktop.</source>
        <translation>无法显示帮助页面 [%1]：此桌面上没有设置网页浏览器或打开 HTML 页面的程序。</translation>
    </message>
    <message>
        <source>The watermark&apos;s picture file can&apos;t be read:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Its object stays in the design without a picture; choose the picture again in its Image Properties.</source>
        <translation>无法读取水印的图片文件：<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
该对象仍留在设计中，但没有图片；请在它的图像属性中重新选择图片。</translation>
    </message>
    <message>
        <source>Quit Ombrevane?</source>
        <translation>退出 Ombrevane？</translation>
    </message>
    <message>
        <source>Home Folder</source>
        <translation>主文件夹</translation>
    </message>
    <message>
        <source>File System</source>
        <translation>文件系统</translation>
    </message>
</context>
<context>
    <name>ombrevane::CTextPropsPanel</name>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Back Color</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Watermark text</source>
        <translation>水印文字</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>浮雕</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>偏移:</translation>
    </message>
    <message>
        <source>Dark Color:</source>
        <translation>暗色:</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>透明度:</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>渐变</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>阴影</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距离</translation>
    </message>
    <message>
        <source>Radius:</source>
        <translation>半径:</translation>
    </message>
    <message>
        <source>Text Align:</source>
        <translation>文字对齐:</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
</context>
<context>
    <name>ombrevane::CThumbList</name>
    <message>
        <source>Resolution:%1 DPI
%2x%3 mm
%4</source>
        <translation>分辨率:%1 DPI
%2x%3 毫米
%4</translation>
    </message>
    <message>
        <source>%1
%2 bytes
%3
%4
%5</source>
        <translation>%1
%2 字节
%3
%4
%5</translation>
    </message>
    <message>
        <source>Loading [%1/%2] Images...</source>
        <translation>正在加载 [%1/%2] 张图片...</translation>
    </message>
    <message>
        <source>Total:[%1] Images</source>
        <translation>共:[%1] 张图片</translation>
    </message>
</context>
<context>
    <name>ombrevane::CWizCameraDlg</name>
    <message>
        <source>Removable Media</source>
        <translation>移动存储设备</translation>
    </message>
    <message>
        <source>Acquire Photos from Removable Media(Memory Card) for digital camera.</source>
        <translation>从数码相机的移动存储设备(存储卡)获取照片。</translation>
    </message>
</context>
</TS>
