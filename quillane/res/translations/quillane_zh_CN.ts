<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CEditTextDlg</name>
    <message>
        <source>File Name(#fn)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Time(#ft)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Size(#fs)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Width(#iw)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Height(#ih)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Colors(#ic)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date...(#dt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time...(#tm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Number(#pn)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Pages(#tp)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CHeaderFooterPage</name>
    <message>
        <source>File Name(#fn)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Time(#ft)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Size(#fs)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Width(#iw)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Height(#ih)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Colors(#ic)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date...(#dt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time...(#tm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Number(#pn)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Pages(#tp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dash line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dot line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DashDot line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DashDotDot line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom line</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CImagePropertiesDlg</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>CLayoutPanelDlg</name>
    <message>
        <source>Default Layout</source>
        <translation type="unfinished">默认布局</translation>
    </message>
    <message>
        <source>Full Page</source>
        <translation type="unfinished">整页</translation>
    </message>
    <message>
        <source>1 Row  ,2 Cols</source>
        <translation type="unfinished">1 行, 2 列</translation>
    </message>
    <message>
        <source>2 Rows, 1 Col</source>
        <translation type="unfinished">2 行, 1 列</translation>
    </message>
    <message>
        <source>2 Rows ,2 Cols</source>
        <translation type="unfinished">2 行, 2 列</translation>
    </message>
    <message>
        <source>3 Rows ,2 Cols</source>
        <translation type="unfinished">3 行, 2 列</translation>
    </message>
    <message>
        <source>2 Rows ,3 Cols</source>
        <translation type="unfinished">2 行, 3 列</translation>
    </message>
    <message>
        <source>3 Rows ,3 Cols</source>
        <translation type="unfinished">3 行, 3 列</translation>
    </message>
    <message>
        <source>3 Rows ,4 Cols</source>
        <translation type="unfinished">3 行, 4 列</translation>
    </message>
    <message>
        <source>4 Rows ,4 Cols</source>
        <translation type="unfinished">4 行, 4 列</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation>新建(&amp;N)	Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new layout</source>
        <translation>新建布局</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation>打开(&amp;O)...	Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing layout</source>
        <translation>打开现有布局</translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation>保存(&amp;S)	Ctrl+S</translation>
    </message>
    <message>
        <source>Save the layout</source>
        <translation>保存布局</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>Save the layout under a new name</source>
        <translation>以新名称保存布局</translation>
    </message>
    <message>
        <source>Open this document</source>
        <translation>打开此文档</translation>
    </message>
    <message>
        <source>Open Folder for Image	F10</source>
        <translation>打开图片文件夹	F10</translation>
    </message>
    <message>
        <source>Browse Images</source>
        <translation>浏览图片</translation>
    </message>
    <message>
        <source>&amp;Acquire...	Alt+A</source>
        <translation>获取(&amp;A)...	Alt+A</translation>
    </message>
    <message>
        <source>&amp;Print...	Ctrl+P</source>
        <translation>打印(&amp;P)...	Ctrl+P</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>打印设置</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Quit the program</source>
        <translation>退出程序</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>撤销(&amp;U)	Ctrl+Z</translation>
    </message>
    <message>
        <source>Undo the last change</source>
        <translation>撤销上一次更改</translation>
    </message>
    <message>
        <source>Redo	Ctrl+Y</source>
        <translation>重做	Ctrl+Y</translation>
    </message>
    <message>
        <source>Redo the change undone last</source>
        <translation>重做上一次撤销的更改</translation>
    </message>
    <message>
        <source>Edit Selected &amp;Image</source>
        <translation>编辑选中的图片(&amp;I)</translation>
    </message>
    <message>
        <source>Edit &amp;Text</source>
        <translation>编辑文字(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Insert Text</source>
        <translation>插入文字(&amp;I)</translation>
    </message>
    <message>
        <source>Proper&amp;ties...</source>
        <translation>属性(&amp;T)...</translation>
    </message>
    <message>
        <source>Clear &amp;Action</source>
        <translation>清除操作(&amp;A)</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>适合宽度</translation>
    </message>
    <message>
        <source>Show one page across the full width</source>
        <translation>以整个宽度显示一页</translation>
    </message>
    <message>
        <source>Fit Page</source>
        <translation>适合页面</translation>
    </message>
    <message>
        <source>Show one whole page</source>
        <translation>显示一整页</translation>
    </message>
    <message>
        <source>Actual Width</source>
        <translation>实际宽度</translation>
    </message>
    <message>
        <source>Show the pages at their actual size</source>
        <translation>按实际大小显示页面</translation>
    </message>
    <message>
        <source>Two Pages</source>
        <translation>双页</translation>
    </message>
    <message>
        <source>Show two pages in a row</source>
        <translation>一行显示两页</translation>
    </message>
    <message>
        <source>Three Pages</source>
        <translation>三页</translation>
    </message>
    <message>
        <source>Show three pages in a row</source>
        <translation>一行显示三页</translation>
    </message>
    <message>
        <source>Four Pages</source>
        <translation>四页</translation>
    </message>
    <message>
        <source>Show four pages in a row</source>
        <translation>一行显示四页</translation>
    </message>
    <message>
        <source>Page Views</source>
        <translation>页面视图</translation>
    </message>
    <message>
        <source>Switch to the next page view</source>
        <translation>切换到下一种页面视图</translation>
    </message>
    <message>
        <source>Toggle Ruler	Ctrl+Shift+R</source>
        <translation>显示/隐藏标尺	Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>Show or hide the rulers</source>
        <translation>显示或隐藏标尺</translation>
    </message>
    <message>
        <source>&amp;Extend ToolBar	Ctrl+Shift+E</source>
        <translation>扩展工具栏(&amp;E)	Ctrl+Shift+E</translation>
    </message>
    <message>
        <source>Show or hide the extend toolbar</source>
        <translation>显示或隐藏扩展工具栏</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>工具栏(&amp;T)</translation>
    </message>
    <message>
        <source>Show or hide the standard toolbar</source>
        <translation>显示或隐藏标准工具栏</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>状态栏(&amp;S)</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>显示或隐藏状态栏</translation>
    </message>
    <message>
        <source>Change page layout</source>
        <translation>更改页面布局</translation>
    </message>
    <message>
        <source>Other Layout</source>
        <translation>其他布局</translation>
    </message>
    <message>
        <source>Add Page</source>
        <translation>添加页</translation>
    </message>
    <message>
        <source>Insert Page	Ctrl+Ins</source>
        <translation>插入页	Ctrl+Ins</translation>
    </message>
    <message>
        <source>Delete Page	Ctrl+Del</source>
        <translation>删除页	Ctrl+Del</translation>
    </message>
    <message>
        <source>Default Layout</source>
        <translation>默认布局</translation>
    </message>
    <message>
        <source>Full Page</source>
        <translation>整页</translation>
    </message>
    <message>
        <source>1 Row  ,2 Cols</source>
        <translation>1 行, 2 列</translation>
    </message>
    <message>
        <source>2 Rows, 1 Col</source>
        <translation>2 行, 1 列</translation>
    </message>
    <message>
        <source>2 Rows ,2 Cols</source>
        <translation>2 行, 2 列</translation>
    </message>
    <message>
        <source>2 Rows ,3 Cols</source>
        <translation>2 行, 3 列</translation>
    </message>
    <message>
        <source>3 Rows ,2 Cols</source>
        <translation>3 行, 2 列</translation>
    </message>
    <message>
        <source>3 Rows ,3 Cols</source>
        <translation>3 行, 3 列</translation>
    </message>
    <message>
        <source>3 Rows ,4 Cols</source>
        <translation>3 行, 4 列</translation>
    </message>
    <message>
        <source>4 Rows ,4 Cols</source>
        <translation>4 行, 4 列</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>手动模式</translation>
    </message>
    <message>
        <source>BySize 3.5&quot; x 5&quot;</source>
        <translation>按尺寸 3.5&quot; x 5&quot;</translation>
    </message>
    <message>
        <source>BySize 4&quot; x 6&quot;</source>
        <translation>按尺寸 4&quot; x 6&quot;</translation>
    </message>
    <message>
        <source>BySize 5&quot; x 7&quot;</source>
        <translation>按尺寸 5&quot; x 7&quot;</translation>
    </message>
    <message>
        <source>BySize 8&quot; x 10&quot;</source>
        <translation>按尺寸 8&quot; x 10&quot;</translation>
    </message>
    <message>
        <source>No Space</source>
        <translation>无间距</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>纵向</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>横向</translation>
    </message>
    <message>
        <source>Use Printer Margins</source>
        <translation>使用打印机边距</translation>
    </message>
    <message>
        <source>Use Default Margins</source>
        <translation>使用默认边距</translation>
    </message>
    <message>
        <source>Customize Margins</source>
        <translation>自定义边距</translation>
    </message>
    <message>
        <source>Add Image(s) to Page</source>
        <translation>将图片添加到页面</translation>
    </message>
    <message>
        <source>Replace Selected Image(s)</source>
        <translation>替换选中的图片</translation>
    </message>
    <message>
        <source>Email to...</source>
        <translation>通过电子邮件发送...</translation>
    </message>
    <message>
        <source>Rotate left</source>
        <translation>向左旋转</translation>
    </message>
    <message>
        <source>Rotate 180&quot;</source>
        <translation>旋转 180°</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>向右旋转</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>向左旋转</translation>
    </message>
    <message>
        <source>Rotate 180</source>
        <translation>旋转 180°</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>水平翻转</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>垂直翻转</translation>
    </message>
    <message>
        <source>Rotate &amp;Left	Ctrl + L</source>
        <translation>向左旋转(&amp;L)	Ctrl + L</translation>
    </message>
    <message>
        <source>Rotate &amp;Right	Ctrl + R</source>
        <translation>向右旋转(&amp;R)	Ctrl + R</translation>
    </message>
    <message>
        <source>Flip &amp;Horizontal</source>
        <translation>水平翻转(&amp;H)</translation>
    </message>
    <message>
        <source>Flip &amp;Vertical</source>
        <translation>垂直翻转(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Delete Image	Delete</source>
        <translation>删除图片(&amp;D)	Delete</translation>
    </message>
    <message>
        <source>R&amp;efresh 	F5</source>
        <translation>刷新(&amp;E) 	F5</translation>
    </message>
    <message>
        <source>&amp;Clear Action</source>
        <translation>清除操作(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Edit Image 	Enter</source>
        <translation>编辑图片(&amp;E) 	Enter</translation>
    </message>
    <message>
        <source>Edit Selected Image</source>
        <translation>编辑选中的图片</translation>
    </message>
    <message>
        <source>Edit image caption/text box</source>
        <translation>编辑图片标题/文本框</translation>
    </message>
    <message>
        <source>Crop to fit</source>
        <translation>裁剪以适合</translation>
    </message>
    <message>
        <source>Shrink to fit</source>
        <translation>缩小以适合</translation>
    </message>
    <message>
        <source>Scroll Image</source>
        <translation>滚动图片</translation>
    </message>
    <message>
        <source>Image caption</source>
        <translation>图片标题</translation>
    </message>
    <message>
        <source>Alpha/Transparency</source>
        <translation>Alpha/透明度</translation>
    </message>
    <message>
        <source>Add frame to photo</source>
        <translation>为照片添加相框</translation>
    </message>
    <message>
        <source>Remove frame from photo</source>
        <translation>移除照片的相框</translation>
    </message>
    <message>
        <source>Image Info</source>
        <translation>图片信息</translation>
    </message>
    <message>
        <source>Set Dimensions</source>
        <translation>设置尺寸</translation>
    </message>
    <message>
        <source>Size to &amp;Content	Alt+S</source>
        <translation>适合内容大小(&amp;C)	Alt+S</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>Align Top</source>
        <translation>顶端对齐</translation>
    </message>
    <message>
        <source>Align Bottom</source>
        <translation>底端对齐</translation>
    </message>
    <message>
        <source>Space Across</source>
        <translation>横向均匀分布</translation>
    </message>
    <message>
        <source>Space Down</source>
        <translation>纵向均匀分布</translation>
    </message>
    <message>
        <source>Make Same Width</source>
        <translation>使宽度相同</translation>
    </message>
    <message>
        <source>Make Same Height</source>
        <translation>使高度相同</translation>
    </message>
    <message>
        <source>Make Same Size</source>
        <translation>使大小相同</translation>
    </message>
    <message>
        <source>Center Horizontal</source>
        <translation>水平居中</translation>
    </message>
    <message>
        <source>Center Vertical</source>
        <translation>垂直居中</translation>
    </message>
    <message>
        <source>MoveBack	Ctrl+B</source>
        <translation>下移一层	Ctrl+B</translation>
    </message>
    <message>
        <source>MoveForward	Ctrl+F</source>
        <translation>上移一层	Ctrl+F</translation>
    </message>
    <message>
        <source>MoveToBack	End</source>
        <translation>置于底层	End</translation>
    </message>
    <message>
        <source>MoveToFront	Home</source>
        <translation>置于顶层	Home</translation>
    </message>
    <message>
        <source>Help &amp;Contents	F1</source>
        <translation>帮助目录(&amp;C)	F1</translation>
    </message>
    <message>
        <source>Show the help pages</source>
        <translation>显示帮助页面</translation>
    </message>
    <message>
        <source>Tip of the day</source>
        <translation>每日提示</translation>
    </message>
    <message>
        <source>Show the tip of the day</source>
        <translation>显示每日提示</translation>
    </message>
    <message>
        <source>Quillane &amp;HomePage</source>
        <translation>Quillane 主页(&amp;H)</translation>
    </message>
    <message>
        <source>Visit the home page of Quillane</source>
        <translation>访问 Quillane 主页</translation>
    </message>
    <message>
        <source>&amp;About Quillane...</source>
        <translation>关于 Quillane(&amp;A)...</translation>
    </message>
    <message>
        <source>Show the program, its version and copyright</source>
        <translation>显示程序信息、版本和版权</translation>
    </message>
    <message>
        <source>Image Folder List</source>
        <translation>图片文件夹列表</translation>
    </message>
    <message>
        <source>A3 297 x 420 mm</source>
        <translation>A3 297 x 420 毫米</translation>
    </message>
    <message>
        <source>A4 210 x 297 mm</source>
        <translation>A4 210 x 297 毫米</translation>
    </message>
    <message>
        <source>B5 182 x 257 mm</source>
        <translation>B5 182 x 257 毫米</translation>
    </message>
    <message>
        <source>A6 105 x 148.5 mm</source>
        <translation>A6 105 x 148.5 毫米</translation>
    </message>
    <message>
        <source>Letter 8.5 x 11 in</source>
        <translation>Letter 8.5 x 11 英寸</translation>
    </message>
    <message>
        <source>Legal 8.5 x 14 in</source>
        <translation>Legal 8.5 x 14 英寸</translation>
    </message>
    <message>
        <source>Tabloid 11 x 17 in</source>
        <translation>Tabloid 11 x 17 英寸</translation>
    </message>
    <message>
        <source>Note Card 5.5 x 8.5 in</source>
        <translation>便笺卡 5.5 x 8.5 英寸</translation>
    </message>
    <message>
        <source>Hagaki 100 x 148 mm</source>
        <translation>明信片 100 x 148 毫米</translation>
    </message>
    <message>
        <source>3.5 x 5 in</source>
        <translation>3.5 x 5 英寸</translation>
    </message>
    <message>
        <source>4 x 6 in</source>
        <translation>4 x 6 英寸</translation>
    </message>
    <message>
        <source>5 x 7 in</source>
        <translation>5 x 7 英寸</translation>
    </message>
    <message>
        <source>8 x 10 in</source>
        <translation>8 x 10 英寸</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Page</source>
        <translation>页面(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>图片(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Arrange</source>
        <translation>排列(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Layout</source>
        <translation>布局(&amp;L)</translation>
    </message>
    <message>
        <source>Please add one or more images to preview pane from image list at first!<byte value="xd"/>
To add images to preview pane,you should click Add images to page button in extend toolbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquire pictures from a camera, a memory card or a scanner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;ageSetup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes the page options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header/Footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit the header and footer of every page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a text box on the current page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go to Page 	Ctrl+G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll to a page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;arrange All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrange every object again in the cells of its page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send the selected pictures by e-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse Images	F10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort By File&amp;name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort By &amp;Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort By File&amp;size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort By Filet&amp;ime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All 	Ctrl+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;name... 	F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to &amp;Trash	Shift+Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email to ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Horiz. Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre each object across its page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Vert. Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre each object down its page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select, move and size objects on the pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert text box to page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw a text box on a Manual page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select every object of the layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the grid</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPageTool</name>
    <message>
        <source>The picture &quot;%1&quot; is still loading.
Nothing more was placed; try again once its thumbnail shows.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPrintSizeCombo</name>
    <message>
        <source>Free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mini ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CD Label</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CQuillaneDoc</name>
    <message>
        <source>Page size can&apos;t fit to object dimension!Please try to use other options.</source>
        <translation>页面大小无法容纳对象的尺寸！请尝试使用其他选项。</translation>
    </message>
</context>
<context>
    <name>CTifGifOptionsDlg</name>
    <message>
        <source>Default - TIF : auto, GIF : RLE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF : RLE, GIF : LZW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF : Fax4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF : Packbits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF : Jpeg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF : LZW</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CAddImagesDlg</name>
    <message>
        <source>Add Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chosen images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Select All Chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>quillane::CCropModeDlg</name>
    <message>
        <source>Customize Crop Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation type="unfinished"></translation>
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
        <source>Pixel</source>
        <translation>像素</translation>
    </message>
</context>
<context>
    <name>quillane::CEditTextDlg</name>
    <message>
        <source>Edit Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation type="unfinished">左对齐</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation type="unfinished">右对齐</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>倾斜</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate %1 degrees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BackColor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dash line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dot line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DashDot line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DashDotDot line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Line color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>quillane::CEffectDlg</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CFileSaveDlg</name>
    <message>
        <source>Save as image file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CFindPageDlg</name>
    <message>
        <source>Find page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter page number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter an unsigned integer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Number must be between %1 and %2!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CFlipDlg</name>
    <message>
        <source>Flip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flip/Mirror</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CFrameDlg</name>
    <message>
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download More Frame...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Could not find frame folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CFrameListDelegate</name>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CHeaderFooterPage</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>More Colors...</source>
        <translation>其他颜色...</translation>
    </message>
    <message>
        <source>Font name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation type="unfinished">左对齐</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation type="unfinished">右对齐</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>倾斜</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillane %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Breakline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From the border</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>From the border:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CHeaderFooterSheet</name>
    <message>
        <source>Header/Footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help pages cannot be opened [%1].</source>
        <translation type="unfinished">无法打开帮助页面 [%1]。</translation>
    </message>
</context>
<context>
    <name>quillane::CImageEditWnd</name>
    <message>
        <source>Picture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CImageEditorDlg</name>
    <message>
        <source>Image Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished">文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished">编辑(&amp;E)</translation>
    </message>
    <message>
        <source>Alpha Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished">视图(&amp;V)</translation>
    </message>
    <message>
        <source>Background &amp;Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Adjust</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;ilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished">帮助(&amp;H)</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help pages cannot be opened [%1].</source>
        <translation type="unfinished">无法打开帮助页面 [%1]。</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: the name must end in one of the picture extensions bmp, gif, jpg, png, ico, tif, tga, pcx or wbmp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CImageInfoDlg</name>
    <message>
        <source>Image Info</source>
        <translation type="unfinished">图片信息</translation>
    </message>
    <message>
        <source>Image Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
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
        <source>Colors:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resulotion:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
</context>
<context>
    <name>quillane::CImagePropertiesDlg</name>
    <message>
        <source>Image Properties</source>
        <translation>图片属性</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dash line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dot line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DashDot line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DashDotDot line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Outline color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background/Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BackColor:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent/Alpha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Has Caption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Caption height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal crop offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical crop offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Fit Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop to fit</source>
        <translation type="unfinished">裁剪以适合</translation>
    </message>
    <message>
        <source>Shrink to fit</source>
        <translation type="unfinished">缩小以适合</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit to Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>quillane::CLayoutDlg</name>
    <message>
        <source>Arrange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished">手动</translation>
    </message>
    <message>
        <source>Contact Sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Size(Auto)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrange Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Space</source>
        <translation type="unfinished">无间距</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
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
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horiz. Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vert. Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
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
        <source>Horiz. Space:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vert. Space:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pages</source>
        <translation type="unfinished">页面</translation>
    </message>
    <message>
        <source>From:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t display the window when startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The help pages cannot be opened [%1].</source>
        <translation type="unfinished">无法打开帮助页面 [%1]。</translation>
    </message>
</context>
<context>
    <name>quillane::CLayoutPanelDlg</name>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image caption</source>
        <translation type="unfinished">图片标题</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>All pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Space</source>
        <translation type="unfinished">无间距</translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cells</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal space</source>
        <translation type="unfinished"></translation>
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
        <source>Inches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cols:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pages</source>
        <translation type="unfinished">页面</translation>
    </message>
    <message>
        <source>From:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caption</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CMainFrame</name>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Extend</source>
        <translation>扩展</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>最近的文件(&amp;F)</translation>
    </message>
    <message>
        <source>Select folder for images.</source>
        <translation>选择图片文件夹。</translation>
    </message>
    <message>
        <source>The help pages cannot be opened [%1].</source>
        <translation>无法打开帮助页面 [%1]。</translation>
    </message>
    <message>
        <source>The help pages cannot be opened [%1]: no web browser was found to show them.</source>
        <translation>无法打开帮助页面 [%1]：找不到用于显示它们的网页浏览器。</translation>
    </message>
    <message>
        <source>Cannot open the home page [%1].</source>
        <translation>无法打开主页 [%1]。</translation>
    </message>
    <message>
        <source>Cannot open the home page [%1]: no web browser was found.</source>
        <translation>无法打开主页 [%1]：找不到网页浏览器。</translation>
    </message>
    <message>
        <source>%1 - Quillane</source>
        <translation>%1 - Quillane</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>是否保存对 %1 的更改？</translation>
    </message>
    <message>
        <source>To insert text,you must switch Manual layout mode!
To switch Manual layout mode,click Manual Mode button in standard toolbar!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::COpacityDlg</name>
    <message>
        <source>Opacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>quillane::CPageOptionsDlg</name>
    <message>
        <source>Page Setup</source>
        <translation type="unfinished">页面设置</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Printer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Si&amp;ze:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;ortrait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&amp;andscape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Margins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Left:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Top:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Right:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bottom:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Header:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Footer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>示例</translation>
    </message>
    <message>
        <source>User defined %1 x %2 mm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CPageRuler</name>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Hide Line</source>
        <translation>隐藏参考线</translation>
    </message>
    <message>
        <source>Hide All Line</source>
        <translation>隐藏全部参考线</translation>
    </message>
    <message>
        <source>Clear current ruler selection</source>
        <translation>清除当前标尺选择</translation>
    </message>
</context>
<context>
    <name>quillane::CPicturePreview</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CPlaceholderView</name>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Quillane Layouts (*.qlx);;All Files (*)</source>
        <translation>Quillane 布局 (*.qlx);;所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>quillane::CPrintSetupDlg</name>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print to File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Current Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pa&amp;ges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;from:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of &amp;copies:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ollate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print [Paper:%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please name the file to print to.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CQuillaneApp</name>
    <message>
        <source>Photo layout</source>
        <translation>照片排版</translation>
    </message>
    <message>
        <source>A layout file (.qlx) to open.</source>
        <translation>要打开的布局文件(.qlx)。</translation>
    </message>
    <message>
        <source>Quit as soon as the main window has painted once (start-up timing).</source>
        <translation>主窗口绘制一次后立即退出(用于启动计时)。</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Quillane</source>
        <translation>Quillane</translation>
    </message>
    <message>
        <source>The command line cannot be used: %1</source>
        <translation>无法使用该命令行：%1</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>是否保存对 %1 的更改？</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Quillane Layouts (*.qlx);;All Files (*)</source>
        <translation>Quillane 布局 (*.qlx);;所有文件 (*)</translation>
    </message>
    <message>
        <source>The layout [%1] cannot be found. It is taken off the recent files.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CQuillaneView</name>
    <message>
        <source>Page view</source>
        <translation>页面视图</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>Horizontal ruler</source>
        <translation>水平标尺</translation>
    </message>
    <message>
        <source>Vertical ruler</source>
        <translation>垂直标尺</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Quillane Layout (*.qlx)</source>
        <translation>Quillane 布局 (*.qlx)</translation>
    </message>
</context>
<context>
    <name>quillane::CRichTextCtrl</name>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CRotateDlg</name>
    <message>
        <source>Rotate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Turn Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backcolor:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>quillane::CSelectionPanelDlg</name>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top:</source>
        <translation type="unfinished"></translation>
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
        <source>Ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ratio:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation type="unfinished">纵向</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation type="unfinished">横向</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>quillane::CSetDimensionsDlg</name>
    <message>
        <source>Set Dimensions</source>
        <translation type="unfinished">设置尺寸</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top:</source>
        <translation type="unfinished"></translation>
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
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit:</source>
        <translation>单位:</translation>
    </message>
</context>
<context>
    <name>quillane::CSetupMarginsDlg</name>
    <message>
        <source>Setup Margins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Units</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Units:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> mm</source>
        <translation> 毫米</translation>
    </message>
</context>
<context>
    <name>quillane::CTextBoxPreview</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CThumbList</name>
    <message>
        <source>Could not rename &apos;%1&apos;.</source>
        <translation>无法重命名“%1”。</translation>
    </message>
</context>
<context>
    <name>quillane::CThumbListCommands</name>
    <message>
        <source>Quillane</source>
        <translation type="unfinished">Quillane</translation>
    </message>
    <message>
        <source>Could not move these pictures to the trash:<byte value="xd"/>
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None of the selected pictures can be sent: their thumbnails are still loading, or they carry edits that the picture files do not have.<byte value="xd"/>
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of the selected pictures are not attached: their thumbnails are still loading, or they carry edits that the picture files do not have.<byte value="xd"/>
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to load mail system support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Mail failed to send message.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillane::CTifGifOptionsDlg</name>
    <message>
        <source>Tif/Gif encode options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>quillane::CTipOfDayDlg</name>
    <message>
        <source>Tip of the Day</source>
        <translation>每日提示</translation>
    </message>
    <message>
        <source>&amp;Show tips on startup</source>
        <translation>启动时显示提示(&amp;S)</translation>
    </message>
    <message>
        <source>Next tip</source>
        <translation>下一条提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Trouble reading the tips file</source>
        <translation>读取提示文件时出错</translation>
    </message>
    <message>
        <source>Tips file does not exist in the prescribed directory</source>
        <translation>提示文件不在指定的目录中</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>您知道吗...</translation>
    </message>
</context>
</TS>
